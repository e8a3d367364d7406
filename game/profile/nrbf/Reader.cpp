/*
 * Turns a byte buffer into a Graph in one forward pass, by recursive descent. Stream checks the
 * header, then takes top-level records until the end record; Record dispatches on the code byte,
 * and the class and array readers call back into it for nested records, so an inline object is
 * finished before its container. The steps share one cursor, a depth counter and the first error,
 * and return false to unwind. References may point forwards, so they are checked only after the
 * last record. Names, texts and fixed-size arrays stay views into the input, which must outlive
 * the graph.
 */
#include "game/profile/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fmt/core.h>
#include <limits>
#include <utility>

namespace Profile::Nrbf {
namespace {

constexpr int MaxRank = 32;

// Good for one Run: the graph or the error is moved out at the end and the cursor is not reset. On
// success a reader leaves _pos just past the last byte it used; after a failure the partly filled
// outputs must not be used.
class Parser {
public:
    Parser(std::span<const std::uint8_t> in, const ReadLimits& limits) : _in(in), _limits(limits) {}

    ReadResult Run() {
        if (Stream()) {
            return ReadResult::Success(std::move(_graph));
        }
        return ReadResult::Failure(std::move(_error));
    }

private:
    // Keeps the nesting depth of inline records; the caller checks Entered().
    class DepthGuard {
    public:
        explicit DepthGuard(Parser& p) : _p(p) { ++_p._depth; }
        ~DepthGuard() { --_p._depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        // The constructor has already counted this level, and the destructor takes it back whether
        // or not the check passes. With MaxDepth 2 a third nested guard sees depth 3 and fails,
        // which keeps deeply nested input from exhausting the call stack.
        bool Entered() {
            return _p._depth <= _p._limits.MaxDepth ||
                   _p.Fail(fmt::format("objects are nested deeper than {} levels", _p._limits.MaxDepth));
        }

    private:
        Parser& _p;
    };

    // Returns false so that callers can fail and return in one expression. Only the first message
    // is kept, since it is the one nearest the cause. The offset is where the cursor stands, which
    // is already past a value that was read and then rejected.
    bool Fail(const std::string& message) {
        if (_error.empty()) {
            _error = fmt::format("{} at byte {}", message, _pos);
        }
        return false;
    }

    std::size_t Left() const { return _in.size() - _pos; }

    // The count is 64 bits wide so that callers can pass elements times size without wrapping. It
    // is compared with the bytes left instead of being added to _pos, a sum that could overflow.
    bool Need(std::uint64_t n, const char* what) {
        if (n > Left()) {
            return Fail(fmt::format("the data ends inside {}", what));
        }
        return true;
    }

    bool U8(std::uint8_t& out, const char* what) {
        if (!Need(1, what)) {
            return false;
        }
        out = _in[_pos++];
        return true;
    }

    template <typename T>
    bool Fixed(T& out, const char* what) {
        if (!Need(sizeof(T), what)) {
            return false;
        }
        // Assembles the bytes lowest first, independent of the host's byte order: 2c 01 gives 44 +
        // 256 = 300. The final cast to T brings back the sign, so ff ff ff ff read as an int32 is
        // -1.
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits |= std::uint64_t{_in[_pos + i]} << (8 * i);
        }
        _pos += sizeof(T);
        out = static_cast<T>(bits);
        return true;
    }

    bool I32(std::int32_t& out, const char* what) { return Fixed(out, what); }

    // Refuses negative counts here, so callers can cast the result to an unsigned type without a
    // check of their own.
    bool Count(std::int32_t& out, const char* what) {
        if (!I32(out, what)) {
            return false;
        }
        return out >= 0 || Fail(fmt::format("negative count {} in {}", out, what));
    }

    // A length-prefixed string: a 7-bit variable-length size, then UTF-8 bytes.
    bool Text(std::string_view& out, const char* what) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!U8(b, what)) {
                return false;
            }
            // Four bytes supply 28 bits, so the fifth may add only three more, for a 31-bit
            // length. The test also refuses a continuation bit in the fifth byte, which ends the
            // loop there at the latest. For example, 80 01 decodes to 0 + (1 << 7) = 128.
            if (i == 4 && b > 0x07) {
                return Fail(fmt::format("string length out of range in {}", what));
            }
            length |= std::uint32_t{b & 0x7fu} << (7 * i);
            if ((b & 0x80) == 0) {
                break;
            }
        }
        if (!Need(length, what)) {
            return false;
        }
        // No copy is made and the UTF-8 is not validated; the view points straight into the input.
        out = std::string_view(reinterpret_cast<const char*>(_in.data() + _pos), length);
        _pos += length;
        return true;
    }

    bool PrimitiveCode(PrimitiveType& out, const char* what) {
        std::uint8_t code = 0;
        if (!U8(code, what)) {
            return false;
        }
        // The enum has a fixed underlying type, so casting an unknown byte is well defined and the
        // check can follow it. Null (17) and String (18) are refused too, because they carry no
        // bytes that Primitive could read.
        out = static_cast<PrimitiveType>(code);
        return IsValuePrimitive(out) ||
               Fail(fmt::format("primitive type code {} in {} is not a value", code, what));
    }

    bool Char(Value& v) {
        std::uint8_t lead = 0;
        if (!U8(lead, "a char")) {
            return false;
        }
        int extra = 0;
        std::uint32_t code = lead;
        // The lead byte tells how many continuation bytes follow and which of its own bits count.
        // Bytes 80 to c1 and those above f4 cannot start a character and fail; those below 80
        // stand for themselves.
        if (lead >= 0xf0 && lead <= 0xf4) {
            extra = 3;
            code = lead & 0x07u;
        } else if (lead >= 0xe0 && lead < 0xf0) {
            extra = 2;
            code = lead & 0x0fu;
        } else if (lead >= 0xc2 && lead < 0xe0) {
            extra = 1;
            code = lead & 0x1fu;
        } else if (lead >= 0x80) {
            return Fail("invalid UTF-8 in a char");
        }
        for (int i = 0; i < extra; ++i) {
            std::uint8_t b = 0;
            if (!U8(b, "a char")) {
                return false;
            }
            if ((b & 0xc0) != 0x80) {
                return Fail("invalid UTF-8 in a char");
            }
            // Each continuation byte adds six bits: c3 a9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xe9.
            code = (code << 6) | (b & 0x3fu);
        }
        v.Bits = code;
        return true;
    }

    bool Primitive(PrimitiveType type, Value& v) {
        v.Kind = ValueKind::Primitive;
        v.Type = type;
        switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte: {
            std::uint8_t b = 0;
            if (!U8(b, "a primitive value")) {
                return false;
            }
            // Any nonzero byte counts as true and is stored as 1, so Boolean values can be
            // compared by their Bits.
            v.Bits = type == PrimitiveType::Boolean ? (b != 0 ? 1 : 0) : b;
            return true;
        }
        // The width and the signedness chosen here must agree with how Value reads Bits back.
        // TimeSpan and DateTime are kept as raw 64-bit numbers without being interpreted, and
        // Single and Double as their bit patterns. Decimal is the one type that leaves Bits at 0
        // and fills Text.
        case PrimitiveType::SByte:
            return Signed<std::int8_t>(v);
        case PrimitiveType::Int16:
            return Signed<std::int16_t>(v);
        case PrimitiveType::Int32:
            return Signed<std::int32_t>(v);
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return Signed<std::int64_t>(v);
        case PrimitiveType::UInt16:
            return Unsigned<std::uint16_t>(v);
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return Unsigned<std::uint32_t>(v);
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
            return Unsigned<std::uint64_t>(v);
        case PrimitiveType::Char:
            return Char(v);
        case PrimitiveType::Decimal:
            return Text(v.Text, "a decimal");
        default:
            return Fail(fmt::format("primitive type code {} is not a value", static_cast<int>(type)));
        }
    }

    template <typename T>
    bool Signed(Value& v) {
        T x{};
        if (!Fixed(x, "a primitive value")) {
            return false;
        }
        // Widening through int64 copies the sign into the upper bits: the SByte ff becomes 64 one
        // bits, which Value::ToInt64 returns as -1. A direct cast from an unsigned byte would give
        // 255.
        v.Bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
        return true;
    }

    template <typename T>
    bool Unsigned(Value& v) {
        T x{};
        if (!Fixed(x, "a primitive value")) {
            return false;
        }
        v.Bits = x;
        return true;
    }

    bool Register(Object&& object) {
        // Objects and libraries share one limit; the library case in Record makes the same check.
        if (static_cast<int>(_graph.Objects.size() + _graph.Libraries.size()) >= _limits.MaxObjects) {
            return Fail(fmt::format("more than {} objects", _limits.MaxObjects));
        }
        // The map stores a position, not a pointer, because Objects moves its elements when it
        // grows. The id is claimed before the push, so a duplicate leaves the vector unchanged.
        const auto index = static_cast<std::uint32_t>(_graph.Objects.size());
        if (!_graph.ObjectIndexById.emplace(object.Id, index).second) {
            return Fail(fmt::format("object id {} is defined twice", object.Id));
        }
        _graph.Objects.push_back(std::move(object));
        return true;
    }

    // Nulls expanded from runs take no input bytes, so they have a budget of their own.
    bool SpendNulls(std::uint32_t run) {
        // The total runs over the whole stream, not per object. With 100 input bytes and
        // MaxNullSlots 1000, runs may expand to 1100 slots in all; one more fails. Without this, a
        // few bytes could ask for a huge vector.
        _nullSlots += run;
        if (_nullSlots > _in.size() + _limits.MaxNullSlots) {
            return Fail("too many nulls for the size of the data");
        }
        return true;
    }

    // Reads `count` values that are each a record: class members without types, array elements.
    bool ReadRecords(std::vector<Value>& out, std::uint64_t count) {
        // A run of 0 means that Record produced one value; otherwise the run stands for that many
        // nulls and advances the index by its length. Nothing is reserved for `count`, which comes
        // from the input and may be far larger than the data behind it.
        for (std::uint64_t i = 0; i < count;) {
            Value v;
            std::uint32_t run = 0;
            if (!Record(v, run, false)) {
                return false;
            }
            if (run == 0) {
                out.push_back(v);
                ++i;
                continue;
            }
            // Subtracting keeps the comparison free of overflow. With 5 elements and 3 already
            // read, a run of 2 fits and a run of 3 fails. The check must come before the insert.
            if (run > count - i) {
                return Fail(fmt::format("a run of {} nulls overruns its object", run));
            }
            if (!SpendNulls(run)) {
                return false;
            }
            out.insert(out.end(), run, Value{});
            i += run;
        }
        return true;
    }

    bool ClassHeader(ClassInfo& info, std::int32_t& objectId) {
        std::int32_t count = 0;
        if (!I32(objectId, "a class record") || !Text(info.Name, "a class name") ||
            !Count(count, "a class record")) {
            return false;
        }
        // Each member name takes at least its one length byte, so a larger count can't be genuine.
        // Checking before the resize keeps a small input from forcing a large allocation.
        if (static_cast<std::size_t>(count) > Left()) {
            return Fail(fmt::format("member count {} exceeds the data left", count));
        }
        info.Members.resize(static_cast<std::size_t>(count));
        for (auto& member : info.Members) {
            if (!Text(member.Name, "a member name")) {
                return false;
            }
        }
        return true;
    }

    bool MemberTypes(ClassInfo& info) {
        info.HasMemberTypes = true;
        if (!Need(info.Members.size(), "member types")) {
            return false;
        }
        // The stream holds all type codes first and then all the additional information, in the
        // same member order, hence two loops. Merging them would read one member's extra data as
        // the next member's code. Need has covered the codes, so they are taken without a check
        // for each.
        for (auto& member : info.Members) {
            const std::uint8_t code = _in[_pos++];
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                return Fail(fmt::format("unknown member type code {}", code));
            }
            member.Type = static_cast<BinaryType>(code);
        }
        for (auto& member : info.Members) {
            if (!AdditionalInfo(member.Type, member.Primitive, member.ClassName, member.LibraryId)) {
                return false;
            }
        }
        return true;
    }

    bool AdditionalInfo(BinaryType type, PrimitiveType& primitive, std::string_view& className,
                        std::int32_t& libraryId) {
        // Shared by class members and array elements. The remaining types (String, Object,
        // ObjectArray, StringArray) have no extra bytes; reading any for them would shift
        // everything that follows.
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return PrimitiveCode(primitive, "member type information");
        case BinaryType::SystemClass:
            return Text(className, "a class type name");
        case BinaryType::Class:
            return Text(className, "a class type name") && I32(libraryId, "a class type library");
        default:
            return true;
        }
    }

    bool ClassRecord(RecordType type, Value& out) {
        DepthGuard depth(*this);
        if (!depth.Entered()) {
            return false;
        }
        ClassInfo info;
        std::int32_t objectId = 0;
        if (!ClassHeader(info, objectId)) {
            return false;
        }
        const bool withTypes = type == RecordType::ClassWithMembersAndTypes ||
                               type == RecordType::SystemClassWithMembersAndTypes;
        if (withTypes && !MemberTypes(info)) {
            return false;
        }
        const bool system =
            type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        // The library id comes after the member types, so it can't be read along with the header.
        // System classes have none and keep -1. The library record must have come earlier in the
        // stream, or the class is refused.
        if (!system) {
            if (!I32(info.LibraryId, "a class record")) {
                return false;
            }
            if (!_graph.Libraries.contains(info.LibraryId)) {
                return Fail(
                    fmt::format("class {} names undefined library {}", Printable(info.Name), info.LibraryId));
            }
        }
        const auto classIndex = static_cast<std::uint32_t>(_graph.Classes.size());
        _graph.Classes.push_back(std::move(info));
        // Must be set before the values are read: a nested object may be a ClassWithId record that
        // reuses this very class, as in a linked list whose nodes are written inline.
        _classByObjectId[objectId] = classIndex;
        return ClassValues(classIndex, objectId, out);
    }

    bool ClassWithIdRecord(Value& out) {
        DepthGuard depth(*this);
        if (!depth.Entered()) {
            return false;
        }
        std::int32_t objectId = 0;
        std::int32_t metadataId = 0;
        if (!I32(objectId, "a class record") || !I32(metadataId, "a class record")) {
            return false;
        }
        // The metadata id must name an object whose record spelled out its class. Objects read
        // here are not added to the map, so one of them can't serve as the source for another.
        const auto found = _classByObjectId.find(metadataId);
        if (found == _classByObjectId.end()) {
            return Fail(fmt::format("object {} reuses the class of unknown object {}", objectId, metadataId));
        }
        return ClassValues(found->second, objectId, out);
    }

    bool ClassValues(std::uint32_t classIndex, std::int32_t objectId, Value& out) {
        Object object;
        object.Kind = ObjectKind::Class;
        object.Id = objectId;
        object.ClassIndex = classIndex;
        // Nested records may add classes, so look the member up again after each value.
        const std::size_t count = _graph.Classes[classIndex].Members.size();
        // Reused metadata may promise more members than bytes are left; the read then fails.
        object.Values.reserve(std::min(count, Left()));
        for (std::size_t i = 0; i < count;) {
            const ClassInfo& info = _graph.Classes[classIndex];
            const MemberInfo& member = info.Members[i];
            // Typed primitives are the only members written bare, with no record code in front.
            // Anything else goes through Record, including primitives of a class without member
            // types, which arrive as MemberPrimitiveTyped.
            if (info.HasMemberTypes && member.Type == BinaryType::Primitive) {
                Value v;
                if (!Primitive(member.Primitive, v)) {
                    return false;
                }
                object.Values.push_back(v);
                ++i;
                continue;
            }
            Value v;
            std::uint32_t run = 0;
            if (!Record(v, run, false)) {
                return false;
            }
            if (run == 0) {
                object.Values.push_back(v);
                ++i;
                continue;
            }
            // Same rule as in ReadRecords: a run may fill the remaining members but not reach past
            // the last one.
            if (run > count - i) {
                return Fail(
                    fmt::format("a run of {} nulls overruns the members of object {}", run, objectId));
            }
            if (!SpendNulls(run)) {
                return false;
            }
            object.Values.insert(object.Values.end(), run, Value{});
            i += run;
        }
        // The object is registered only when complete, so inline children stand before it in
        // Graph::Objects. A child that refers back to it does so by id, which is why that id may
        // still be unknown at that point.
        return Reference(std::move(object), out);
    }

    bool Reference(Object&& object, Value& out) {
        out = Value{};
        out.Kind = ValueKind::Reference;
        // The id is copied before the object is moved into the graph, and the container then
        // stores only this reference, not the object itself.
        out.ObjectId = object.Id;
        return Register(std::move(object));
    }

    bool StringRecord(Value& out) {
        // No DepthGuard is needed, since a string holds no nested records.
        Object object;
        object.Kind = ObjectKind::String;
        if (!I32(object.Id, "a string record") || !Text(object.Text, "a string record")) {
            return false;
        }
        return Reference(std::move(object), out);
    }

    bool PrimitiveElements(Object& object, PrimitiveType type, std::uint64_t count) {
        object.Kind = ObjectKind::PrimitiveArray;
        object.ElementType = type;
        // Fixed-size elements are not decoded: RawElements covers the input bytes as they stand,
        // in little-endian order, and Elements stays empty. Three Int32 values need 3 * 4 = 12
        // bytes, which are checked before the span is taken.
        if (const int size = FixedSize(type); size > 0) {
            if (!Need(count * static_cast<std::uint64_t>(size), "a primitive array")) {
                return false;
            }
            object.RawElements =
                _in.subspan(_pos, static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
            _pos += object.RawElements.size();
            return true;
        }
        // Chars and decimals take at least one byte each.
        if (!Need(count, "a primitive array")) {
            return false;
        }
        // The check above bounds this reservation by the size of the input.
        object.Elements.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            Value v;
            if (!Primitive(type, v)) {
                return false;
            }
            object.Elements.push_back(v);
        }
        return true;
    }

    bool SingleArrayRecord(RecordType type, Value& out) {
        DepthGuard depth(*this);
        if (!depth.Entered()) {
            return false;
        }
        Object object;
        // A default for the record types with nested values; PrimitiveElements changes it to
        // PrimitiveArray.
        object.Kind = ObjectKind::ObjectArray;
        std::int32_t length = 0;
        if (!I32(object.Id, "an array record") || !Count(length, "an array record")) {
            return false;
        }
        object.Lengths.push_back(length);
        if (type == RecordType::ArraySinglePrimitive) {
            PrimitiveType element = PrimitiveType::None;
            if (!PrimitiveCode(element, "an array record") ||
                !PrimitiveElements(object, element, static_cast<std::uint64_t>(length))) {
                return false;
            }
        } else if (!ReadRecords(object.Values, static_cast<std::uint64_t>(length))) {
            return false;
        }
        return Reference(std::move(object), out);
    }

    bool BinaryArrayRecord(Value& out) {
        DepthGuard depth(*this);
        if (!depth.Entered()) {
            return false;
        }
        Object object;
        object.Kind = ObjectKind::ObjectArray;
        std::uint8_t arrayType = 0;
        std::int32_t rank = 0;
        if (!I32(object.Id, "an array record") || !U8(arrayType, "an array record") ||
            !I32(rank, "an array record")) {
            return false;
        }
        if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            return Fail(fmt::format("unknown array type {}", arrayType));
        }
        if (rank < 1 || rank > MaxRank) {
            return Fail(fmt::format("array rank {} out of range", rank));
        }
        // The element count is the product of the lengths: 3 by 4 gives 12, and any zero length
        // gives an empty array. Before each multiplication both factors are at most 2^31 - 1, so
        // the product fits in 64 bits and the limit check right after it sees the true value.
        std::uint64_t total = 1;
        for (int i = 0; i < rank; ++i) {
            std::int32_t length = 0;
            if (!Count(length, "array lengths")) {
                return false;
            }
            object.Lengths.push_back(length);
            total *= static_cast<std::uint64_t>(length);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return Fail("array has too many elements");
            }
        }
        const auto kind = static_cast<BinaryArrayType>(arrayType);
        // Only the offset kinds carry lower bounds, one per dimension. They are read to move the
        // cursor past them and then dropped, so the graph keeps the lengths but not the starting
        // indices.
        if (kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
            kind == BinaryArrayType::RectangularOffset) {
            for (int i = 0; i < rank; ++i) {
                std::int32_t lowerBound = 0;
                if (!I32(lowerBound, "array lower bounds")) {
                    return false;
                }
            }
        }
        std::uint8_t elementCode = 0;
        if (!U8(elementCode, "an array record")) {
            return false;
        }
        if (elementCode > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail(fmt::format("unknown array element type code {}", elementCode));
        }
        const auto elementType = static_cast<BinaryType>(elementCode);
        PrimitiveType primitive = PrimitiveType::None;
        std::string_view className;
        std::int32_t libraryId = 0;
        if (!AdditionalInfo(elementType, primitive, className, libraryId)) {
            return false;
        }
        // Primitive elements follow bare, without record codes; all other element types are read
        // as one record each. Either way the elements end up in one flat list in stream order, and
        // Lengths gives the shape.
        if (elementType == BinaryType::Primitive) {
            if (!PrimitiveElements(object, primitive, total)) {
                return false;
            }
        } else if (!ReadRecords(object.Values, total)) {
            return false;
        }
        return Reference(std::move(object), out);
    }

    // One record at a member, element or top-level position. A null run sets `nullRun` to its length.
    bool Record(Value& out, std::uint32_t& nullRun, bool topLevel) {
        out = Value{};
        nullRun = 0;
        // Loops only to step over library records found at a member or element position. They are
        // not values, so the next record must still supply the one the caller is waiting for.
        for (;;) {
            std::uint8_t code = 0;
            if (!U8(code, "a record")) {
                return false;
            }
            const auto type = static_cast<RecordType>(code);
            switch (type) {
            case RecordType::BinaryLibrary: {
                std::int32_t id = 0;
                std::string_view name;
                if (!I32(id, "a library record") || !Text(name, "a library record")) {
                    return false;
                }
                if (static_cast<int>(_graph.Objects.size() + _graph.Libraries.size()) >= _limits.MaxObjects) {
                    return Fail(fmt::format("more than {} objects", _limits.MaxObjects));
                }
                if (!_graph.Libraries.emplace(id, name).second) {
                    return Fail(fmt::format("library id {} is defined twice", id));
                }
                // At top level control goes back to Stream, because the end record may come next
                // and only Stream accepts it there.
                if (topLevel) {
                    return true;
                }
                continue; // a library comes just before the record that first uses it
            }
            case RecordType::ClassWithId:
                return ClassWithIdRecord(out);
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ClassRecord(type, out);
            case RecordType::BinaryObjectString:
                return StringRecord(out);
            case RecordType::BinaryArray:
                return BinaryArrayRecord(out);
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return SingleArrayRecord(type, out);
            case RecordType::MessageEnd:
                return Fail("the message ends inside an object");
            case RecordType::SerializedStreamHeader:
                return Fail("a second stream header");
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                return Fail("remoting method records are not supported");
            default:
                break;
            }
            // Primitives, references and nulls make sense only inside an object. Codes 8 to 14 are
            // tested as a range; 11 and 12 lie within it but were handled by the first switch. The
            // remaining codes go on to the second switch.
            if (topLevel && code >= static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped) &&
                code <= static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                return Fail(fmt::format("record type {} outside an object", code));
            }
            switch (type) {
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType primitive = PrimitiveType::None;
                return PrimitiveCode(primitive, "a typed primitive") && Primitive(primitive, out);
            }
            case RecordType::MemberReference:
                out.Kind = ValueKind::Reference;
                // The target may not have been read yet, so the id is stored unchecked and left to
                // References.
                return I32(out.ObjectId, "a member reference");
            case RecordType::ObjectNull:
                // `out` is already a null value and nullRun is 0, so the caller stores exactly one
                // null.
                return true;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t count = 0;
                if (!U8(count, "a null run")) {
                    return false;
                }
                // An empty run is refused because a nullRun of 0 tells the callers to store `out`
                // as one value, which would turn no nulls into one.
                nullRun = count;
                return count > 0 || Fail("empty null run");
            }
            case RecordType::ObjectNullMultiple: {
                std::int32_t count = 0;
                if (!Count(count, "a null run")) {
                    return false;
                }
                nullRun = static_cast<std::uint32_t>(count);
                return count > 0 || Fail("empty null run");
            }
            default:
                return Fail(fmt::format("unknown record type {}", code));
            }
        }
    }

    bool Header() {
        if (_in.empty()) {
            return Fail("the file is empty");
        }
        // The code is tested before the cursor moves, so input of another format is reported at
        // byte 0 with the byte that was found.
        if (_in[0] != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            return Fail(fmt::format("not a binary serialization stream (first byte 0x{:02x})", _in[0]));
        }
        ++_pos;
        std::int32_t headerId = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!I32(_graph.RootId, "the stream header") || !I32(headerId, "the stream header") ||
            !I32(major, "the stream header") || !I32(minor, "the stream header")) {
            return false;
        }
        if (major != MajorVersion || minor != MinorVersion) {
            return Fail(fmt::format("unsupported stream version {}.{}", major, minor));
        }
        return true;
    }

    bool Stream() {
        if (!Header()) {
            return false;
        }
        for (;;) {
            if (Left() == 0) {
                return Fail("the data ends before the message end record");
            }
            // The end record is looked for before Record is called, since Record treats it as an
            // error.
            if (_in[_pos] == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                ++_pos;
                break;
            }
            // The returned reference can be dropped: a top-level object is already in the graph
            // under its id.
            Value ignored;
            std::uint32_t run = 0;
            if (!Record(ignored, run, true)) {
                return false;
            }
        }
        if (Left() != 0) {
            return Fail("unexpected data after the message end record");
        }
        return References();
    }

    bool References() {
        // Runs after the last record, when forward references have their targets. Once it passes,
        // Graph::Resolve finds an object for each reference held in Values. Primitive arrays need
        // no check, as their elements are never references.
        const auto check = [this](const std::vector<Value>& values) {
            for (const Value& v : values) {
                if (v.IsReference() && !_graph.ObjectIndexById.contains(v.ObjectId)) {
                    return Fail(fmt::format("reference to undefined object {}", v.ObjectId));
                }
            }
            return true;
        };
        for (const Object& object : _graph.Objects) {
            if (!check(object.Values)) {
                return false;
            }
        }
        const Object* root = _graph.Root();
        if (root == nullptr) {
            return Fail(fmt::format("the root object {} is not defined", _graph.RootId));
        }
        return true;
    }

    std::span<const std::uint8_t> _in;
    // Held by reference, so the limits must outlive the parser; Read ensures this by running it to
    // the end within the call.
    const ReadLimits& _limits;
    std::size_t _pos = 0;
    int _depth = 0;
    std::size_t _nullSlots = 0;
    Graph _graph;
    // Filled only by records that spell out their class; the key is the id of that object and the
    // value an index into Graph::Classes.
    std::unordered_map<std::int32_t, std::uint32_t> _classByObjectId;
    std::string _error;
};

} // namespace

// A failure returns only the message, and the partly built graph goes away with the parser.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return Parser(bytes, limits).Run();
}

} // namespace Profile::Nrbf
