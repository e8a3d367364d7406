#pragma once
// Field readers shared by this module's loaders; kept out of the public headers (the JSON library
// is heavy to compile). A bad field throws DataError, which the loader turns into its result.
#include <filesystem>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Animation::Json {

using nlohmann::json;

struct DataError {
    std::string Message; // "field: what is wrong"
};

[[noreturn]] void Fail(const std::string& field, const std::string& message);

// Parses text into a JSON object; throws DataError on a syntax error or a non-object root.
json ParseObject(std::string_view text);
// Reads a whole file; empty optional when it can't be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Rejects keys outside the list (besides "comment").
void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed, const std::string& field);
const json& Member(const json& object, std::string_view key, const std::string& field);
const json* OptionalMember(const json& object, std::string_view key);

std::string String(const json& value, const std::string& field);
float Number(const json& value, const std::string& field);
bool Bool(const json& value, const std::string& field);
const json& Array(const json& value, const std::string& field);
const json& Object(const json& value, const std::string& field);
glm::vec3 Vec3(const json& value, const std::string& field);

std::string Join(const std::string& field, std::string_view key);
std::string Index(const std::string& field, size_t i);

} // namespace Engine::Animation::Json
