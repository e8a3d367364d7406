#pragma once
// Field readers shared by this module's loaders, over the data module's parsed tree. A bad field
// throws DataError, which the loader turns into its result.
#include "engine/data/Node.h"

#include <filesystem>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Animation::Fields {

using Engine::Data::Node;

struct DataError {
    std::string Message; // "field: what is wrong"
};

[[noreturn]] void Fail(const std::string& field, const std::string& message);

// Parses text into an object node; throws DataError on a syntax error or a non-object root.
Node ParseObject(std::string_view text);
// Reads a whole file; empty optional when it can't be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// An object's members by key, in key order; a repeated key keeps its last value.
std::map<std::string_view, const Node*> Entries(const Node& object);

// Rejects keys outside the list (besides "comment").
void CheckKeys(const Node& object, std::initializer_list<std::string_view> allowed, const std::string& field);
const Node& Member(const Node& object, std::string_view key, const std::string& field);
const Node* OptionalMember(const Node& object, std::string_view key);

std::string String(const Node& value, const std::string& field);
float Number(const Node& value, const std::string& field);
bool Bool(const Node& value, const std::string& field);
const Node& Array(const Node& value, const std::string& field);
const Node& Object(const Node& value, const std::string& field);
glm::vec3 Vec3(const Node& value, const std::string& field);

std::string Join(const std::string& field, std::string_view key);
std::string Index(const std::string& field, size_t i);

} // namespace Engine::Animation::Fields
