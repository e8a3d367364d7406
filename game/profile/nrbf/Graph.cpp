/*
 * Reads values and members back out of a parsed graph. A Value keeps its payload as 64 raw bits
 * beside a type code, and the conversions here choose the interpretation from that code. Objects
 * are found by id through ObjectIndexById, which holds positions in Objects, and Member pairs a
 * class's member list with an object's values by position. The pointers handed out lead into the
 * graph's vectors, so adding objects can invalidate them.
 */
#include "game/profile/nrbf/Graph.h"

#include <bit>
#include <fmt/core.h>
#include <limits>

namespace Profile::Nrbf {

const char* ToString(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    default:
        return "none";
    }
}

// The backslash is escaped as well, as \x5c, so a backslash in the result always starts an escape.
// The limit counts input bytes, not output: 80 newlines give 320 characters before the dots.
std::string Printable(std::string_view text) {
    constexpr std::size_t MaxShown = 80;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < MaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
    }
    if (text.size() > MaxShown) {
        out += "...";
    }
    return out;
}

bool Value::IsInteger() const {
    if (!IsPrimitive()) {
        return false;
    }
    // Boolean, Char, TimeSpan and DateTime also keep a number in Bits but do not count as
    // integers, so ToInt64 refuses them.
    switch (Type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
        return true;
    default:
        return false;
    }
}

bool Value::ToInt64(std::int64_t& out) const {
    if (!IsInteger()) {
        return false;
    }
    // Only UInt64 can exceed the signed range: 2^63 would come out negative. The signed types are
    // sign-extended in Bits, so the cast below gives -1 back as -1.
    if (Type == PrimitiveType::UInt64 &&
        Bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    out = static_cast<std::int64_t>(Bits);
    return true;
}

float Value::AsSingle() const {
    if (Type == PrimitiveType::Double) {
        return static_cast<float>(AsDouble());
    }
    // A Single occupies the low 32 bits: 0x3f800000 reads back as 1.0.
    return std::bit_cast<float>(static_cast<std::uint32_t>(Bits));
}

double Value::AsDouble() const {
    if (Type == PrimitiveType::Single) {
        return static_cast<double>(AsSingle());
    }
    return std::bit_cast<double>(Bits);
}

const Object* Graph::Find(std::int32_t id) const {
    const auto found = ObjectIndexById.find(id);
    return found == ObjectIndexById.end() ? nullptr : &Objects[found->second];
}

const Object* Graph::Resolve(const Value& value) const {
    return value.IsReference() ? Find(value.ObjectId) : nullptr;
}

const Value* Graph::Member(const Object& object, std::string_view name) const {
    if (object.Kind != ObjectKind::Class) {
        return nullptr;
    }
    const ClassInfo& info = ClassOf(object);
    // Names and values match by index; the first member with the name wins.
    for (std::size_t i = 0; i < info.Members.size() && i < object.Values.size(); ++i) {
        if (info.Members[i].Name == name) {
            return &object.Values[i];
        }
    }
    return nullptr;
}

} // namespace Profile::Nrbf
