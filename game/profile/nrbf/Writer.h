#pragma once
// Appends MS-NRBF records to a byte buffer. The writer emits what it is told in the order it is
// told; the caller keeps the object graph consistent (member values in member order, ids unique).
#include "game/profile/nrbf/Format.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Profile::Nrbf {

class SerializationInfo;

struct MemberLayout {
    std::string Name;
    BinaryType Type = BinaryType::Primitive;
    PrimitiveType Primitive = PrimitiveType::None; // Primitive and PrimitiveArray members
    std::string ClassName;                         // SystemClass and Class members
    std::int32_t LibraryId = 0;                    // Class members
};

struct ClassLayout {
    std::string Name;
    std::vector<MemberLayout> Members;
};

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}

    void Header(std::int32_t rootId);
    void Library(std::int32_t libraryId, std::string_view name);
    // Class records; their member values follow through the calls below, in member order.
    void ClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout, std::int32_t libraryId);
    void SystemClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout);
    void ClassWithMembers(std::int32_t objectId, const ClassLayout& layout, std::int32_t libraryId);
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    // A class record of primitive members taken from `info`, values included.
    void Class(std::int32_t objectId, std::string_view className, std::int32_t libraryId,
               const SerializationInfo& info);
    void ObjectString(std::int32_t objectId, std::string_view value);
    void MemberReference(std::int32_t idRef);
    void ObjectNull();
    void ObjectNullMultiple(std::int32_t count); // picks the one-byte form when it fits
    void MemberPrimitiveTyped(PrimitiveType type, std::uint64_t bits);
    void ArraySinglePrimitive(std::int32_t objectId, PrimitiveType type, std::int32_t length,
                              std::span<const std::uint8_t> rawElements);
    void ArraySingleObject(std::int32_t objectId, std::int32_t length); // elements follow as records
    void MessageEnd();

    // Raw member values inside a class record with member types.
    void Boolean(bool value) { U8(value ? 1 : 0); }
    void Int32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value), 4); }
    void Int64(std::int64_t value) { Fixed(static_cast<std::uint64_t>(value), 8); }
    void Single(float value);
    void Double(double value);
    void PrimitiveBits(PrimitiveType type, std::uint64_t bits);

    void Text(std::string_view value); // length-prefixed string

private:
    void U8(std::uint8_t b) { _out.push_back(b); }
    void Fixed(std::uint64_t bits, int size);
    void ClassInfoPart(std::int32_t objectId, const ClassLayout& layout);
    void MemberTypesPart(const ClassLayout& layout);

    std::vector<std::uint8_t>& _out;
};

} // namespace Profile::Nrbf
