/*
 * Reads typed values out of a parsed JSON tree without throwing. Each reader checks the node's
 * kind, records a problem through Fail and returns a default, so callers need no check after every
 * read. They must test Failed() or go through Finish before using the results. References returned
 * by Member, Array and Object point into the caller's tree or to static fallbacks, so the tree
 * must outlive them.
 */
#include "engine/animation/internal/Fields.h"

#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace Engine::Animation::Fields {

namespace {

// Static, so that a reference returned after a failure stays valid. A null node also fails the
// kind checks of the readers it is passed to, but Fail ignores those follow-up errors.
const Node& NullNode() {
    static const Node null;
    return null;
}

const Node& EmptyObject() {
    static const Node empty = [] {
        Node n;
        n.Type = Node::Kind::Object;
        return n;
    }();
    return empty;
}

} // namespace

bool Reader::Fail(const std::string& field, const std::string& message) {
    // Later messages are dropped because they are often mere consequences of the first one.
    if (_error.empty()) {
        _error = field.empty() ? message : field + ": " + message;
    }
    return false;
}

Node Reader::ParseObject(std::string_view text) {
    Result<Node> root = Data::ParseJson(text);
    if (!root) {
        Fail("", "not valid JSON: " + root.Error());
        return EmptyObject();
    }
    if (!root.Value().IsObject()) {
        Fail("", "the file must hold a JSON object");
        return EmptyObject();
    }
    return std::move(root.Value());
}

std::map<std::string_view, const Node*> Entries(const Node& object) {
    std::map<std::string_view, const Node*> entries;
    for (const auto& [key, value] : object.Members) {
        entries[key] = &value;
    }
    return entries;
}

void Reader::CheckKeys(const Node& object, std::initializer_list<std::string_view> allowed,
                       const std::string& field) {
    // Entries sorts by key, so with several unknown fields the one reported is the first in key
    // order, not in file order.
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

const Node& Reader::Member(const Node& object, std::string_view key, const std::string& field) {
    if (const Node* value = OptionalMember(object, key)) {
        return *value;
    }
    Fail(Join(field, key), "missing");
    return NullNode();
}

const Node* OptionalMember(const Node& object, std::string_view key) {
    // Searching from the back makes the last of several equal keys win, in agreement with Entries,
    // where later assignments overwrite earlier ones.
    for (auto it = object.Members.rbegin(); it != object.Members.rend(); ++it) {
        if (it->Key == key) {
            return &it->Value;
        }
    }
    return nullptr;
}

std::string Reader::String(const Node& value, const std::string& field) {
    if (value.Type != Node::Kind::String) {
        Fail(field, "must be a text");
        return {};
    }
    return value.String;
}

float Reader::Number(const Node& value, const std::string& field) {
    if (value.Type != Node::Kind::Number) {
        Fail(field, "must be a number");
        return 0.0f;
    }
    const double v = value.Number;
    // Checked as a double, before narrowing. Exactly 1e9 still passes in either sign.
    if (!std::isfinite(v) || std::abs(v) > 1e9) {
        Fail(field, "is out of range");
        return 0.0f;
    }
    return static_cast<float>(v);
}

bool Reader::Bool(const Node& value, const std::string& field) {
    if (value.Type != Node::Kind::Bool) {
        Fail(field, "must be true or false");
        return false;
    }
    return value.Bool;
}

const std::vector<Node>& Reader::Array(const Node& value, const std::string& field) {
    if (!value.IsArray()) {
        Fail(field, "must be a list");
        return NullNode().Items;
    }
    return value.Items;
}

const Node& Reader::Object(const Node& value, const std::string& field) {
    if (!value.IsObject()) {
        Fail(field, "must be an object");
        return EmptyObject();
    }
    return value;
}

glm::vec3 Reader::Vec3(const Node& value, const std::string& field) {
    if (!value.IsArray() || value.Items.size() != 3) {
        Fail(field, "must be a list of three numbers");
        return glm::vec3(0.0f);
    }
    // Braces evaluate left to right, so the first bad component is the one reported: a text in
    // second place of "bones[2].position" gives "bones[2].position[1]: must be a number".
    return {Number(value.Items[0], Index(field, 0)), Number(value.Items[1], Index(field, 1)),
            Number(value.Items[2], Index(field, 2))};
}

// An empty field stands for the root, so a top-level key gets no leading dot.
std::string Join(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : fmt::format("{}.{}", field, key);
}

std::string Index(const std::string& field, size_t i) {
    return fmt::format("{}[{}]", field, i);
}

} // namespace Engine::Animation::Fields
