#pragma once
// A parsed data value: what scene, template and asset files are read into. Components see these
// through field codecs; the JSON library itself stays inside the data module's sources.
#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Data {

struct Node {
    struct Member;
    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Out of line: a tree's destructor and copies, inlined, are large in every file that uses one.
    Node();
    ~Node();
    Node(const Node& other);
    Node(Node&& other) noexcept;
    Node& operator=(const Node& other);
    Node& operator=(Node&& other) noexcept;

    Kind Type = Kind::Null;
    bool Bool = false;
    double Number = 0.0;
    bool IsInteger = false;
    std::string String;
    std::vector<Node> Items;     // Array
    std::vector<Member> Members; // Object, in file order

    bool IsNull() const { return Type == Kind::Null; }
    bool IsObject() const { return Type == Kind::Object; }
    bool IsArray() const { return Type == Kind::Array; }
    const Node* Get(std::string_view key) const;
    static std::string_view KindName(Kind kind);
};

// A plain struct, not std::pair: a pair's constraints ask for Node to be complete inside its own
// definition, which clang refuses.
struct Node::Member {
    std::string Key;
    Node Value;
};

inline const Node* Node::Get(std::string_view key) const {
    for (const auto& [k, v] : Members) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

// Parses JSON text. Fails with a message giving the line and column.
Result<Node> ParseJson(std::string_view text);
// Writes a node back to JSON text.
std::string ToJson(const Node& node, int indent = 2);

} // namespace Engine::Data
