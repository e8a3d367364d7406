/*
 * Turns JSON text into a Node tree and back, keeping the JSON library out of the header. Parsing
 * is event driven: the library calls the builder for each value, and the builder writes straight
 * into the tree through a stack of the open arrays and objects. Writing goes the other way, by
 * recursion into an ordered JSON value that is then dumped as text.
 */
#include "engine/data/Node.h"

#include <nlohmann/json.hpp>

namespace Engine::Data {
namespace {

// Deeply nested files are rejected rather than exhausting the stack.
constexpr int MaxDepth = 256;

struct Builder : nlohmann::json_sax<nlohmann::json> {
    // Arrays and objects still open, outermost first. The pointers stay valid because a container
    // only grows while it is on top, when none of its children is open; a reallocation moves
    // closed siblings only.
    std::vector<Node*> Stack;
    // Holds at most one key: the value that follows takes it, even when that value opens a new
    // object.
    std::vector<std::string> Keys;
    Node* Root;
    std::string Error;
    explicit Builder(Node* root) : Root(root) {}

    // Gives the empty node the next value belongs in: the root, a new array item, or a new member
    // under the pending key. Repeated keys each add a member, and Node::Get finds the first.
    Node& Place() {
        if (Stack.empty()) {
            return *Root;
        }
        Node& parent = *Stack.back();
        if (parent.Type == Node::Kind::Array) {
            parent.Items.emplace_back();
            return parent.Items.back();
        }
        parent.Members.push_back({std::move(Keys.back()), Node{}});
        Keys.pop_back();
        return parent.Members.back().Value;
    }
    bool Scalar(Node n) {
        Place() = std::move(n);
        return true;
    }
    bool null() override { return Scalar({}); }
    bool boolean(bool v) override {
        Node n;
        n.Type = Node::Kind::Bool;
        n.Bool = v;
        return Scalar(std::move(n));
    }
    bool Num(double v, bool integer) {
        Node n;
        n.Type = Node::Kind::Number;
        // A double holds whole numbers exactly up to 2^53; 9007199254740993 is stored as
        // 9007199254740992.
        n.Number = v;
        n.IsInteger = integer;
        return Scalar(std::move(n));
    }
    bool number_integer(std::int64_t v) override { return Num(static_cast<double>(v), true); }
    bool number_unsigned(std::uint64_t v) override { return Num(static_cast<double>(v), true); }
    bool number_float(double v, const std::string&) override { return Num(v, false); }
    bool string(std::string& v) override {
        Node n;
        n.Type = Node::Kind::String;
        n.String = std::move(v);
        return Scalar(std::move(n));
    }
    bool binary(nlohmann::json::binary_t&) override { return false; }
    bool Open(Node::Kind kind) {
        // Checked before a node is placed: 256 containers may be open at once, and the 257th
        // fails.
        if (Stack.size() >= MaxDepth) {
            Error = "nesting deeper than 256 levels";
            return false;
        }
        Node& n = Place();
        // The kind must be set before children arrive, since Place() reads it to choose between
        // Items and Members.
        n.Type = kind;
        Stack.push_back(&n);
        return true;
    }
    bool start_object(std::size_t) override { return Open(Node::Kind::Object); }
    bool end_object() override {
        Stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Node::Kind::Array); }
    bool end_array() override {
        Stack.pop_back();
        return true;
    }
    bool key(std::string& k) override {
        Keys.push_back(std::move(k));
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        Error = e.what();
        (void)position;
        return false;
    }
};

nlohmann::ordered_json ToNlohmann(const Node& n) {
    switch (n.Type) {
    case Node::Kind::Null:
        return nullptr;
    case Node::Kind::Bool:
        return n.Bool;
    case Node::Kind::Number:
        // Keeps 3 and 3.0 apart in the output, as they were in the input.
        if (n.IsInteger) {
            return static_cast<std::int64_t>(n.Number);
        }
        return n.Number;
    case Node::Kind::String:
        return n.String;
    case Node::Kind::Array: {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const Node& item : n.Items) {
            a.push_back(ToNlohmann(item));
        }
        return a;
    }
    case Node::Kind::Object: {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        for (const auto& [k, v] : n.Members) {
            o[k] = ToNlohmann(v);
        }
        return o;
    }
    }
    return nullptr;
}

} // namespace

Node::Node() = default;
Node::~Node() = default;
Node::Node(const Node& other) = default;
// Being noexcept, this lets a growing vector move its nodes instead of copying whole subtrees.
Node::Node(Node&& other) noexcept = default;
Node& Node::operator=(const Node& other) = default;
Node& Node::operator=(Node&& other) noexcept = default;

std::string_view Node::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Number:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    }
    return "?";
}

Result<Node> ParseJson(std::string_view text) {
    Node out;
    Builder builder(&out);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
        // The fallback text covers a handler that stops the parse without setting Error, as
        // binary() does.
        return Result<Node>::Failure(builder.Error.empty() ? std::string("malformed JSON") : builder.Error);
    }
    return Result<Node>::Success(std::move(out));
}

std::string ToJson(const Node& node, int indent) {
    return ToNlohmann(node).dump(indent);
}

} // namespace Engine::Data
