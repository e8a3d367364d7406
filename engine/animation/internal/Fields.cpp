#include "engine/animation/internal/Fields.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace Engine::Animation::Fields {

void Fail(const std::string& field, const std::string& message) {
    throw DataError{field.empty() ? message : field + ": " + message};
}

Node ParseObject(std::string_view text) {
    Node root;
    std::string error;
    if (!Data::ParseJson(text, root, error)) {
        Fail("", "not valid JSON: " + error);
    }
    if (!root.IsObject()) {
        Fail("", "the file must hold a JSON object");
    }
    return root;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string_view, const Node*> Entries(const Node& object) {
    std::map<std::string_view, const Node*> entries;
    for (const auto& [key, value] : object.Members) {
        entries[key] = &value;
    }
    return entries;
}

void CheckKeys(const Node& object, std::initializer_list<std::string_view> allowed,
               const std::string& field) {
    for (const auto& [key, value] : Entries(object)) {
        if (key == "comment") {
            continue;
        }
        bool known = false;
        for (const std::string_view a : allowed) {
            known = known || key == a;
        }
        if (!known) {
            Fail(Join(field, key), "unknown field");
        }
    }
}

const Node& Member(const Node& object, std::string_view key, const std::string& field) {
    if (const Node* value = OptionalMember(object, key)) {
        return *value;
    }
    Fail(Join(field, key), "missing");
}

const Node* OptionalMember(const Node& object, std::string_view key) {
    // A repeated key counts with its last value.
    for (auto it = object.Members.rbegin(); it != object.Members.rend(); ++it) {
        if (it->first == key) {
            return &it->second;
        }
    }
    return nullptr;
}

std::string String(const Node& value, const std::string& field) {
    if (value.Type != Node::Kind::String) {
        Fail(field, "must be a text");
    }
    return value.String;
}

float Number(const Node& value, const std::string& field) {
    if (value.Type != Node::Kind::Number) {
        Fail(field, "must be a number");
    }
    const double v = value.Number;
    if (!std::isfinite(v) || std::abs(v) > 1e9) {
        Fail(field, "is out of range");
    }
    return static_cast<float>(v);
}

bool Bool(const Node& value, const std::string& field) {
    if (value.Type != Node::Kind::Bool) {
        Fail(field, "must be true or false");
    }
    return value.Bool;
}

const Node& Array(const Node& value, const std::string& field) {
    if (!value.IsArray()) {
        Fail(field, "must be a list");
    }
    return value;
}

const Node& Object(const Node& value, const std::string& field) {
    if (!value.IsObject()) {
        Fail(field, "must be an object");
    }
    return value;
}

glm::vec3 Vec3(const Node& value, const std::string& field) {
    if (!value.IsArray() || value.Items.size() != 3) {
        Fail(field, "must be a list of three numbers");
    }
    return {Number(value.Items[0], Index(field, 0)), Number(value.Items[1], Index(field, 1)),
            Number(value.Items[2], Index(field, 2))};
}

std::string Join(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : fmt::format("{}.{}", field, key);
}

std::string Index(const std::string& field, size_t i) {
    return fmt::format("{}[{}]", field, i);
}

} // namespace Engine::Animation::Fields
