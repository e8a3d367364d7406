#pragma once
// The object graph a stream describes, as the reader hands it out. Names and texts are views into
// the input bytes: a Graph is valid only while the buffer it was read from is alive and unchanged.
#include "game/profile/nrbf/Format.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Profile::Nrbf {

enum class ValueKind : std::uint8_t { Null, Primitive, Reference };
enum class ObjectKind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray };

// One member value or array element.
struct Value {
    ValueKind Kind = ValueKind::Null;
    PrimitiveType Type = PrimitiveType::None;
    std::int32_t ObjectId = 0; // Reference: the object it points at
    std::uint64_t Bits = 0;    // Primitive: the value, sign-extended for signed integers
    std::string_view Text;     // Primitive Decimal: its text form

    bool IsNull() const { return Kind == ValueKind::Null; }
    bool IsPrimitive() const { return Kind == ValueKind::Primitive; }
    bool IsReference() const { return Kind == ValueKind::Reference; }
    bool IsInteger() const;
    // Integers as a signed 64-bit value; false when it is no integer or doesn't fit.
    bool ToInt64(std::int64_t& out) const;
    bool AsBoolean() const { return Bits != 0; }
    float AsSingle() const;
    double AsDouble() const;
};

struct MemberInfo {
    std::string_view Name;
    // Without member types (ClassWithMembers) every member is written as a record: Object.
    BinaryType Type = BinaryType::Object;
    PrimitiveType Primitive = PrimitiveType::None; // Primitive and PrimitiveArray members
    std::string_view ClassName;                    // SystemClass and Class members
    std::int32_t LibraryId = 0;                    // Class members
};

struct ClassInfo {
    std::string_view Name;
    std::int32_t LibraryId = -1; // -1 for system classes
    bool HasMemberTypes = false;
    std::vector<MemberInfo> Members;
};

struct Object {
    ObjectKind Kind = ObjectKind::Class;
    std::int32_t Id = 0;
    std::uint32_t ClassIndex = 0; // Class: index into Graph::Classes
    std::vector<Value> Values;    // Class: member values in member order; ObjectArray: elements
    std::string_view Text;        // String
    PrimitiveType ElementType = PrimitiveType::None; // PrimitiveArray
    std::vector<std::int32_t> Lengths;               // arrays: one length per rank
    std::span<const std::uint8_t> RawElements;       // PrimitiveArray of fixed-size elements
    std::vector<Value> Elements;                     // PrimitiveArray of Char or Decimal
};

// Input text made safe for one-line messages: bytes outside printable ASCII become \xNN, and
// long texts are cut.
std::string Printable(std::string_view text);

struct Graph {
    std::int32_t RootId = 0;
    std::vector<ClassInfo> Classes;
    std::vector<Object> Objects;
    std::unordered_map<std::int32_t, std::uint32_t> ObjectIndexById;
    std::unordered_map<std::int32_t, std::string_view> Libraries;

    const Object* Find(std::int32_t id) const;
    const Object* Root() const { return Find(RootId); }
    // The object a reference value points at; null for nulls, primitives and dangling ids.
    const Object* Resolve(const Value& value) const;
    const ClassInfo& ClassOf(const Object& object) const { return Classes[object.ClassIndex]; }
    // The value of a class object's member by name; null when it has no such member.
    const Value* Member(const Object& object, std::string_view name) const;
};

} // namespace Profile::Nrbf
