/*
 * Turns calls into the bytes of a record stream, appended to the caller's buffer. A record method
 * writes a type byte and then its fields through U8, Fixed and Text, so byte order and string
 * encoding are settled in those helpers. Ids, lengths and nesting are not checked. A stream starts
 * with Header and ends with MessageEnd, and a library record must come before the class that names
 * its id.
 */
#include "game/profile/nrbf/Writer.h"

#include "game/profile/nrbf/SerializationInfo.h"

#include <bit>

namespace Profile::Nrbf {

// Lowest byte first whatever the host's own order: 0x0102 with size 4 gives 02 01 00 00. Bits
// above the size are dropped, so a sign-extended Int32 entry comes out as four bytes.
void Writer::Fixed(std::uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) {
        _out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void Writer::Single(float value) {
    Fixed(std::bit_cast<std::uint32_t>(value), 4);
}
void Writer::Double(double value) {
    Fixed(std::bit_cast<std::uint64_t>(value), 8);
}

void Writer::PrimitiveBits(PrimitiveType type, std::uint64_t bits) {
    Fixed(bits, FixedSize(type));
}

void Writer::Text(std::string_view value) {
    auto length = static_cast<std::uint32_t>(value.size());
    // Seven bits a byte, lowest group first, with the top bit set while more follow: 300 gives AC
    // 02. The body runs at least once, so an empty string still writes its length byte 0.
    do {
        std::uint8_t b = length & 0x7fu;
        length >>= 7;
        if (length != 0) {
            b |= 0x80u;
        }
        U8(b);
    } while (length != 0);
    _out.insert(_out.end(), value.begin(), value.end());
}

void Writer::Header(std::int32_t rootId) {
    U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(HeaderId);
    Int32(MajorVersion);
    Int32(MinorVersion);
}

void Writer::Library(std::int32_t libraryId, std::string_view name) {
    U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(libraryId);
    Text(name);
}

void Writer::ClassInfoPart(std::int32_t objectId, const ClassLayout& layout) {
    Int32(objectId);
    Text(layout.Name);
    Int32(static_cast<std::int32_t>(layout.Members.size()));
    for (const MemberLayout& member : layout.Members) {
        Text(member.Name);
    }
}

void Writer::MemberTypesPart(const ClassLayout& layout) {
    for (const MemberLayout& member : layout.Members) {
        U8(static_cast<std::uint8_t>(member.Type));
    }
    // The format wants the type bytes of all members first, so the details need a second pass.
    // Types in the default case have no detail and write nothing here.
    for (const MemberLayout& member : layout.Members) {
        switch (member.Type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(member.Primitive));
            break;
        case BinaryType::SystemClass:
            Text(member.ClassName);
            break;
        case BinaryType::Class:
            Text(member.ClassName);
            Int32(member.LibraryId);
            break;
        default:
            break;
        }
    }
}

void Writer::ClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout,
                                      std::int32_t libraryId) {
    U8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    ClassInfoPart(objectId, layout);
    MemberTypesPart(layout);
    Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout) {
    U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    ClassInfoPart(objectId, layout);
    MemberTypesPart(layout);
}

// Leaves out the member types, so primitive values must follow as MemberPrimitiveTyped records,
// not as raw bytes.
void Writer::ClassWithMembers(std::int32_t objectId, const ClassLayout& layout, std::int32_t libraryId) {
    U8(static_cast<std::uint8_t>(RecordType::ClassWithMembers));
    ClassInfoPart(objectId, layout);
    Int32(libraryId);
}

// Reuses the names and types of the earlier class record whose object id is metadataId; the values
// follow in that record's member order.
void Writer::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
    Int32(objectId);
    Int32(metadataId);
}

void Writer::Class(std::int32_t objectId, std::string_view className, std::int32_t libraryId,
                   const SerializationInfo& info) {
    ClassLayout layout{std::string(className), {}};
    for (const auto& entry : info.Entries()) {
        layout.Members.push_back({entry.Name, BinaryType::Primitive, entry.Type, {}, 0});
    }
    ClassWithMembersAndTypes(objectId, layout, libraryId);
    // Values go out bare, as the layout just written declares their types. Both loops walk the
    // same list, which keeps values and members aligned.
    for (const auto& entry : info.Entries()) {
        PrimitiveBits(entry.Type, entry.Bits);
    }
}

void Writer::ObjectString(std::int32_t objectId, std::string_view value) {
    U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    Int32(objectId);
    Text(value);
}

void Writer::MemberReference(std::int32_t idRef) {
    U8(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(idRef);
}

void Writer::ObjectNull() {
    U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
}

void Writer::ObjectNullMultiple(std::int32_t count) {
    // 255 is the last count to fit one byte: two bytes in all, against five from 256 on.
    if (count < 256) {
        U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        U8(static_cast<std::uint8_t>(count));
    } else {
        U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        Int32(count);
    }
}

void Writer::MemberPrimitiveTyped(PrimitiveType type, std::uint64_t bits) {
    U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
    U8(static_cast<std::uint8_t>(type));
    PrimitiveBits(type, bits);
}

void Writer::ArraySinglePrimitive(std::int32_t objectId, PrimitiveType type, std::int32_t length,
                                  std::span<const std::uint8_t> rawElements) {
    U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(objectId);
    Int32(length);
    U8(static_cast<std::uint8_t>(type));
    // Copied as they are, so the bytes must already be little-endian and hold exactly length
    // elements; length counts elements, not bytes.
    _out.insert(_out.end(), rawElements.begin(), rawElements.end());
}

void Writer::ArraySingleObject(std::int32_t objectId, std::int32_t length) {
    U8(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
    Int32(objectId);
    Int32(length);
}

void Writer::MessageEnd() {
    U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

} // namespace Profile::Nrbf
