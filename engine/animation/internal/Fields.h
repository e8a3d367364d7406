#pragma once
// Field readers shared by this module's loaders, over the data module's parsed tree. The first bad
// field is kept with its name; after it every read gives a harmless default, so a loader reads on
// and reports that first problem at the end.
#include "engine/core/Result.h"
#include "engine/data/Node.h"

#include <glm/vec3.hpp>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace Engine::Animation::Fields {

using Engine::Data::Node;

class Reader {
public:
    // Keeps the first failure only ("field: what is wrong"); always false.
    bool Fail(const std::string& field, const std::string& message);
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

    // The value, or the first failure prefixed with the source's name.
    template <typename T>
    Result<T> Finish(std::string_view source, T value) const {
        if (Failed()) {
            return Result<T>::Failure(std::string(source) + ": " + _error);
        }
        return Result<T>::Success(std::move(value));
    }

    // Parses text that must hold a JSON object.
    Node ParseObject(std::string_view text);

    // Rejects keys outside the list (besides "comment").
    void CheckKeys(const Node& object, std::initializer_list<std::string_view> allowed,
                   const std::string& field);
    // A missing member fails and reads as null.
    const Node& Member(const Node& object, std::string_view key, const std::string& field);

    std::string String(const Node& value, const std::string& field);
    float Number(const Node& value, const std::string& field);
    bool Bool(const Node& value, const std::string& field);
    // A list's items; none when it is not a list.
    const std::vector<Node>& Array(const Node& value, const std::string& field);
    // The object itself, or an empty one when it is not an object.
    const Node& Object(const Node& value, const std::string& field);
    glm::vec3 Vec3(const Node& value, const std::string& field);

private:
    std::string _error;
};

// Null when absent. A repeated key counts with its last value.
const Node* OptionalMember(const Node& object, std::string_view key);
// An object's members by key, in key order; a repeated key keeps its last value.
std::map<std::string_view, const Node*> Entries(const Node& object);

std::string Join(const std::string& field, std::string_view key);
std::string Index(const std::string& field, size_t i);

} // namespace Engine::Animation::Fields
