/*
 * Reads typed values out of an nlohmann JSON document and throws DataError at the first problem.
 * Because Fail does not return, the code after a check can rely on it having passed. The
 * references and pointers handed out by Member, OptionalMember, Array and Object lead into the
 * caller's document, which must stay alive while they are used.
 */
#include "engine/animation/internal/Json.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace Engine::Animation::Json {

void Fail(const std::string& field, const std::string& message) {
    throw DataError{field.empty() ? message : field + ": " + message};
}

json ParseObject(std::string_view text) {
    // The last argument turns off the library's parse exceptions; a syntax error gives a discarded
    // value instead, which is reported as a DataError below.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        Fail("", "not valid JSON");
    }
    if (!root.is_object()) {
        Fail("", "the file must hold a JSON object");
    }
    return root;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are, with no newline translation. An empty file gives an
    // empty string, not nullopt.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed,
               const std::string& field) {
    for (const auto& [key, value] : object.items()) {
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

const json& Member(const json& object, std::string_view key, const std::string& field) {
    const auto it = object.find(key);
    if (it == object.end()) {
        // Fail throws, so the end iterator is never dereferenced below.
        Fail(Join(field, key), "missing");
    }
    return *it;
}

const json* OptionalMember(const json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string String(const json& value, const std::string& field) {
    // Testing the type first keeps get() from throwing the library's own type error, which a
    // handler for DataError would not catch. The other readers follow the same pattern.
    if (!value.is_string()) {
        Fail(field, "must be a text");
    }
    return value.get<std::string>();
}

float Number(const json& value, const std::string& field) {
    if (!value.is_number()) {
        Fail(field, "must be a number");
    }
    const double v = value.get<double>();
    // The range is tested before narrowing to float; both 1e9 and -1e9 are still accepted.
    if (!std::isfinite(v) || std::abs(v) > 1e9) {
        Fail(field, "is out of range");
    }
    return static_cast<float>(v);
}

bool Bool(const json& value, const std::string& field) {
    if (!value.is_boolean()) {
        Fail(field, "must be true or false");
    }
    return value.get<bool>();
}

const json& Array(const json& value, const std::string& field) {
    if (!value.is_array()) {
        Fail(field, "must be a list");
    }
    return value;
}

const json& Object(const json& value, const std::string& field) {
    if (!value.is_object()) {
        Fail(field, "must be an object");
    }
    return value;
}

glm::vec3 Vec3(const json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 3) {
        Fail(field, "must be a list of three numbers");
    }
    // Each component gets an indexed name, so a bad third number in "position" is reported as
    // "position[2]".
    return {Number(value[0], Index(field, 0)), Number(value[1], Index(field, 1)),
            Number(value[2], Index(field, 2))};
}

std::string Join(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : fmt::format("{}.{}", field, key);
}

std::string Index(const std::string& field, size_t i) {
    return fmt::format("{}[{}]", field, i);
}

} // namespace Engine::Animation::Json
