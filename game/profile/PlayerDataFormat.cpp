/*
 * Converts a player record to an NRBF byte stream and back. Both directions walk the field
 * visitors, so the class layout, the written values and the names looked up on reading come from
 * one list. Writing puts out the header, the library, the layout and then the values. Reading
 * first parses the bytes into an object graph, checks the root's kind and class name, and then
 * lets FieldReader fill a fresh record by member name, keeping the first error in a shared string.
 */
#include "game/profile/PlayerDataFormat.h"

#include "game/profile/PlayerDataFields.h"
#include "game/profile/nrbf/Reader.h"
#include "game/profile/nrbf/Writer.h"

#include <fmt/core.h>
#include <limits>
#include <type_traits>

namespace Profile::PlayerDataFormat {
namespace {

using Data::RateUs::RateUsData;
using namespace Nrbf;

// Maps a C++ field type to its stored member type: Version, an int32, becomes Primitive/Int32,
// while the rate-us record becomes a Class member tied to library id 2. The static_assert makes a
// field of any other type fail to compile instead of being stored wrongly.
template <typename T>
MemberLayout MemberOf(const char* name) {
    if constexpr (std::is_same_v<T, bool>) {
        return {name, BinaryType::Primitive, PrimitiveType::Boolean, {}, 0};
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return {name, BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return {name, BinaryType::Primitive, PrimitiveType::Int64, {}, 0};
    } else {
        static_assert(std::is_same_v<T, RateUsData>);
        return {name, BinaryType::Class, PrimitiveType::None, std::string(RateUsClassName), LibraryId};
    }
}

// The sample record only supplies the field types; its values are not used.
ClassLayout PlayerLayout() {
    ClassLayout layout{std::string(ClassName), {}};
    const PlayerData sample;
    VisitPlayerFields(sample, [&](const char* name, const auto& field) {
        layout.Members.push_back(MemberOf<std::remove_cvref_t<decltype(field)>>(name));
    });
    return layout;
}

ClassLayout RateUsLayout() {
    ClassLayout layout{std::string(RateUsClassName), {}};
    const RateUsData sample;
    VisitRateUsFields(sample, [&](const char* name, const auto& field) {
        layout.Members.push_back(MemberOf<std::remove_cvref_t<decltype(field)>>(name));
    });
    return layout;
}

void WriteValue(Writer& w, bool v) {
    w.Boolean(v);
}
void WriteValue(Writer& w, std::int32_t v) {
    w.Int32(v);
}
void WriteValue(Writer& w, std::int64_t v) {
    w.Int64(v);
}
// The nested record is written in full at the point where its member's value belongs, under its
// own object id. Overload resolution on the field type picks the right WriteValue for each inner
// field.
void WriteValue(Writer& w, const RateUsData& r) {
    static const ClassLayout layout = RateUsLayout();
    w.ClassWithMembersAndTypes(RateUsId, layout, LibraryId);
    VisitRateUsFields(r, [&](const char*, const auto& field) { WriteValue(w, field); });
}

// Holds references to the graph and the error string, so both must outlive the reader. A non-empty
// error string is the stop signal for the whole walk, nested records included.
class FieldReader {
public:
    FieldReader(const Graph& graph, std::string& error) : _graph(graph), _error(error) {}

    // Reads the fields of `object` into `record` through `visit`; stops at the first error. Every
    // field must be there, as the standard reader demands of a record without optional fields;
    // members the record doesn't know are skipped. A value of the wrong kind is reported before a
    // missing member, as a reader that assigns members in stream order would.
    template <typename Record, typename Visit>
    void Fields(const Object& object, std::string_view className, Record& record, Visit visit) {
        // A missing member is only remembered during the walk. If Version is absent and Killings
        // holds a string, the error names Killings; if nothing else is wrong, it names Version.
        const char* missing = nullptr;
        visit(record, [&](const char* name, auto& field) {
            // The visitor cannot be left early, so after an error the remaining calls return at
            // once.
            if (!_error.empty()) {
                return;
            }
            if (const Value* value = _graph.Member(object, name)) {
                Field(name, *value, field);
            } else if (missing == nullptr) {
                missing = name;
            }
        });
        if (_error.empty() && missing != nullptr) {
            _error = fmt::format("the {} record has no member {}", className, missing);
        }
    }

private:
    // Widens to 64 bits first and then checks the target's range, so the stored width need not
    // match. A stored 3000000000 is refused for an int32 field, whose maximum is 2147483647,
    // instead of wrapping.
    template <typename Int>
    requires std::is_integral_v<Int> &&
        (!std::is_same_v<Int, bool>)void Field(const char* name, const Value& value, Int& out) {
        std::int64_t wide = 0;
        if (!value.ToInt64(wide)) {
            _error = fmt::format("member {} holds {}, not an integer", name, Describe(value));
            return;
        }
        if (wide < std::numeric_limits<Int>::min() || wide > std::numeric_limits<Int>::max()) {
            _error = fmt::format("member {} value {} is out of range", name, wide);
            return;
        }
        out = static_cast<Int>(wide);
    }

    // The integer overload excludes bool, so a stored integer 1 is refused here and not turned
    // into true.
    void Field(const char* name, const Value& value, bool& out) {
        if (!value.IsPrimitive() || value.Type != PrimitiveType::Boolean) {
            _error = fmt::format("member {} holds {}, not a Boolean", name, Describe(value));
            return;
        }
        out = value.AsBoolean();
    }

    void Field(const char* name, const Value& value, RateUsData& out) {
        if (value.IsNull()) {
            return; // nothing stored: the new-record values stand
        }
        const Object* object = _graph.Resolve(value);
        if (object == nullptr || object->Kind != ObjectKind::Class) {
            _error = fmt::format("member {} holds {}, not a {}", name, Describe(value), RateUsClassName);
            return;
        }
        const std::string_view cls = _graph.ClassOf(*object).Name;
        if (cls != RateUsClassName) {
            _error = fmt::format("member {} holds a {}, not a {}", name, Printable(cls), RateUsClassName);
            return;
        }
        // Recurses with the same error string, so a failure inside the rate-us record also ends
        // the outer walk. The lambda is needed because a function template cannot itself be passed
        // as an argument.
        Fields(*object, RateUsClassName, out, [](RateUsData& r, auto&& f) { VisitRateUsFields(r, f); });
    }

    // Words a value for error messages; it follows references, so the message names the class of
    // the object found and not just that a reference was there.
    std::string Describe(const Value& value) const {
        if (value.IsNull()) {
            return "null";
        }
        if (value.IsPrimitive()) {
            return fmt::format("a {}", ToString(value.Type));
        }
        const Object* object = _graph.Resolve(value);
        if (object == nullptr) {
            return "a dangling reference";
        }
        switch (object->Kind) {
        case ObjectKind::String:
            return "a string";
        case ObjectKind::Class:
            return fmt::format("a {}", Printable(_graph.ClassOf(*object).Name));
        default:
            return "an array";
        }
    }

    const Graph& _graph;
    std::string& _error;
};

} // namespace

void Write(const PlayerData& data, std::vector<std::uint8_t>& out) {
    // Built once and reused, since the layout depends only on the field types and not on the data.
    static const ClassLayout layout = PlayerLayout();
    out.clear();
    Writer w(out);
    w.Header(RootId);
    // The library record comes before the class records that refer to it by id.
    w.Library(LibraryId, LibraryName);
    w.ClassWithMembersAndTypes(RootId, layout, LibraryId);
    // Primitive values carry no names in the stream; their order alone ties them to the layout,
    // which came from the same visitor.
    VisitPlayerFields(data, [&](const char*, const auto& field) { WriteValue(w, field); });
    w.MessageEnd();
}

std::vector<std::uint8_t> Write(const PlayerData& data) {
    std::vector<std::uint8_t> out;
    Write(data, out);
    return out;
}

ReadResult Read(std::span<const std::uint8_t> bytes) {
    const Nrbf::ReadResult stream = Nrbf::Read(bytes);
    if (!stream) {
        return ReadResult::Failure(stream.Error());
    }
    const Graph& graph = stream.Value();
    const Object* root = graph.Root();
    if (root->Kind != ObjectKind::Class) {
        return ReadResult::Failure(fmt::format("the root object is no class record, not a {}", ClassName));
    }
    if (graph.ClassOf(*root).Name != ClassName) {
        return ReadResult::Failure(
            fmt::format("the file holds a {}, not a {}", Printable(graph.ClassOf(*root).Name), ClassName));
    }
    // Filled field by field and handed out only if no error was recorded, so a failed read never
    // yields a half-filled record.
    PlayerData data;
    std::string error; // the reader keeps its first problem here
    FieldReader reader(graph, error);
    reader.Fields(*root, ClassName, data, [](PlayerData& p, auto&& f) { VisitPlayerFields(p, f); });
    if (!error.empty()) {
        return ReadResult::Failure(std::move(error));
    }
    return ReadResult::Success(std::move(data));
}

} // namespace Profile::PlayerDataFormat
