/*
 * Keeps the lists of registered component and asset types, and reads parsed nodes into the fields
 * those types describe. ReadFields matches an object's keys to FieldInfo entries and reads the
 * value straight into the member's memory. The readers share one LoadContext: Field follows the
 * position in the data, and the first failure fixes the error text. References to objects are only
 * queued as fixups, because their targets may not exist yet. CopyFields is the cloning side, and
 * the Remap it depends on needs Seal first.
 */
#include "engine/data/Registry.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>

namespace Engine::Data {
namespace {

struct Types {
    std::deque<ComponentType> Components; // deque: entries never move
    std::deque<AssetType> Assets;
};

// A function-local static is built on the first call, so a type can register itself from another
// file's static initialiser whatever order those run in.
Types& T() {
    static Types t;
    return t;
}

// Returns 0..255 for a two-digit pair, or -1 when the text isn't entirely hex. The end pointer has
// to be checked as well as the error code: for "7g" from_chars succeeds after the 7 and just stops
// early.
int HexByte(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return ec == std::errc() && p == s.data() + s.size() ? v : -1;
}

} // namespace

// Stores the member pointer as raw bytes, which LocateMember copies back out into the same pointer
// type. The bytes must fit FieldInfo::Member; RecordBuilder::Field asserts that at compile time,
// and nothing checks it here.
void AddField(std::vector<FieldInfo>& fields, std::string_view name, FieldInfo::LocateFn locate,
              FieldInfo::ReadFn read, FieldInfo::CopyFn copy, const void* member, std::size_t memberSize) {
    FieldInfo& f = fields.emplace_back();
    f.Name = std::string(name);
    f.Locate = locate;
    f.Read = read;
    f.Copy = copy;
    std::memcpy(f.Member, member, memberSize);
}

namespace {

// Names and values quoted from the data may hold control characters (a "\n" in a JSON string):
// escaped, so that an error stays one readable line.
void EscapeControlCharacters(std::string& text) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : text) {
        // char may be signed. Without the cast, a UTF-8 byte of 0x80 or more could be negative and
        // count as a control character; as it is, such bytes pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            // Two hex digits, high half first: byte 0x1b gives "\x1b".
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xf];
        }
    }
    text = std::move(escaped);
}

} // namespace

// Only the first failure is recorded, as it is the closest to the cause; later calls leave Error
// alone. The result is false in either case, so a reader can write "return ctx.Fail(...)". A full
// message looks like "a.json: object 'Room/Door': field 'Door.speed': number out of range".
bool LoadContext::Fail(const std::string& message) {
    if (Error.empty()) {
        Error = File;
        if (!ObjectPath.empty()) {
            Error += ": object '" + ObjectPath + "'";
        }
        if (!Field.empty()) {
            Error += ": field '" + Field + "'";
        }
        Error += ": " + message;
        EscapeControlCharacters(Error);
    }
    return false;
}

bool ExpectKind(const Node& n, Node::Kind kind, LoadContext& ctx) {
    if (n.Type == kind) {
        return true;
    }
    return ctx.Fail("expected " + std::string(Node::KindName(kind)) + ", got " +
                    std::string(Node::KindName(n.Type)));
}

// Both limits are inclusive, and out is written only on success. 3.0 passes and 3.5 doesn't. NaN
// fails the floor test because it is unequal to itself; an infinity passes that test and is
// stopped by finite limits.
bool ReadWholeNumber(const Node& n, double min, double max, double& out, LoadContext& ctx) {
    if (!ExpectKind(n, Node::Kind::Number, ctx)) {
        return false;
    }
    if (std::floor(n.Number) != n.Number) {
        return ctx.Fail("expected a whole number, got " + std::to_string(n.Number));
    }
    if (n.Number < min || n.Number > max) {
        return ctx.Fail("number out of range");
    }
    out = n.Number;
    return true;
}

// A name is stored as its position in names: with {"Open", "Closed"}, "Closed" gives 1. The list
// must therefore follow the enum's values from 0 without gaps. With an empty list, whole numbers
// aren't checked against a range here and strings fail. After a range failure out already holds
// the rejected number.
bool ReadEnumValue(const Node& n, std::span<const std::string_view> names, std::int64_t& out,
                   LoadContext& ctx) {
    if (n.Type == Node::Kind::String) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == n.String) {
                out = static_cast<std::int64_t>(i);
                return true;
            }
        }
        return ctx.Fail("unknown value '" + n.String + "'");
    }
    if (!FieldCodec<std::int64_t>::Read(n, out, ctx)) {
        return false;
    }
    // A named enum has exactly its names' values; a number past them would be read as garbage.
    if (!names.empty() && (out < 0 || out >= static_cast<std::int64_t>(names.size()))) {
        return ctx.Fail("value " + std::to_string(out) + " is out of range 0.." +
                        std::to_string(names.size() - 1));
    }
    return true;
}

// The count must match exactly, and out needs room for that many floats in a row. If an element
// fails, those before it have already been written.
bool ReadFloats(const Node& n, float* out, int count, LoadContext& ctx) {
    if (!ExpectKind(n, Node::Kind::Array, ctx)) {
        return false;
    }
    if (n.Items.size() != static_cast<std::size_t>(count)) {
        return ctx.Fail("expected " + std::to_string(count) + " numbers, got " +
                        std::to_string(n.Items.size()));
    }
    for (int i = 0; i < count; ++i) {
        if (!FieldCodec<float>::Read(n.Items[static_cast<std::size_t>(i)], out[i], ctx)) {
            return false;
        }
    }
    return true;
}

// Unlike an object reference, an asset is loaded at once. JSON null clears the field, and a
// failure leaves it null too.
bool ReadAssetPath(const Node& n, const Asset*& out, LoadContext& ctx) {
    out = nullptr;
    if (n.IsNull()) {
        return true;
    }
    if (!ExpectKind(n, Node::Kind::String, ctx)) {
        return false;
    }
    out = LoadAssetForField(n.String, typeid(Asset), ctx);
    return out != nullptr;
}

bool FailWrongAssetType(const Node& n, const Asset& asset, const std::type_info& expected, LoadContext& ctx) {
    return ctx.Fail("asset '" + n.String + "' is of type " + ShortTypeName(typeid(asset)) + ", not " +
                    ShortTypeName(expected));
}

// Queues the lookup instead of doing it, so a reference may name an object built later. The fixup
// writes through out, so the field must stay at the same address until the fixups have run. JSON
// null leaves the field's present value as it is.
bool ReadReference(const Node& n, void* out, BindReference bind, LoadContext& ctx) {
    if (n.IsNull()) {
        return true;
    }
    if (!ExpectKind(n, Node::Kind::String, ctx)) {
        return false;
    }
    // Paths are relative to where the field was read.
    ctx.Fixups.push_back([out, bind, path = n.String, objectPath = ctx.ObjectPath, field = ctx.Field,
                          resolve = ctx.ResolvePath](LoadContext& c) {
        // By now the context describes whatever was read last; the saved position makes an error
        // name the field that holds the reference.
        c.ObjectPath = objectPath;
        c.Field = field;
        if (!resolve) {
            return c.Fail("object references can't be resolved here");
        }
        const Result<GameObject*> target = resolve(path);
        if (!target) {
            return c.Fail(target.Error());
        }
        return bind(out, *target.Value(), path, c);
    });
    return true;
}

bool FailMissingComponent(const std::string& path, LoadContext& ctx) {
    return ctx.Fail("object '" + path + "' has no component of the referenced type");
}

// The caller must have sized the storage to n.Items.size() elements, since only addresses are
// computed here: with a stride of 12, element 2 is at byte 24. Errors name the element, as in
// "points[2]".
bool ReadItems(const Node& n, void* items, std::size_t stride, ReadElement read, LoadContext& ctx) {
    if (!ExpectKind(n, Node::Kind::Array, ctx)) {
        return false;
    }
    const std::string field = ctx.Field;
    for (std::size_t i = 0; i < n.Items.size(); ++i) {
        ctx.Field = field + "[" + std::to_string(i) + "]";
        if (!read(static_cast<char*>(items) + i * stride, n.Items[i], ctx)) {
            return false;
        }
    }
    ctx.Field = field;
    return true;
}

bool ReadRecord(const std::vector<FieldInfo>& fields, void* object, const Node& node, LoadContext& ctx) {
    if (!ExpectKind(node, Node::Kind::Object, ctx)) {
        return false;
    }
    const std::string outer = ctx.Field;
    const bool ok = ReadFields(fields, object, node, ctx);
    ctx.Field = outer;
    return ok;
}

// Goes through the keys in the data, not the described fields, so a field that isn't mentioned
// keeps its value. That lets the same code fill a new component and override a cloned one. A key
// that appears twice is read twice, in file order.
bool ReadFields(const std::vector<FieldInfo>& fields, void* object, const Node& node, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    if (!ExpectKind(node, Node::Kind::Object, ctx)) {
        return false;
    }
    const std::string prefix = ctx.Field.empty() ? std::string() : ctx.Field + ".";
    for (const Node::Member& member : node.Members) {
        // Reserved keys belong to the caller, so a described field with such a name can't be set
        // from data.
        if (std::find(reserved.begin(), reserved.end(), member.Key) != reserved.end()) {
            continue;
        }
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : fields) {
            if (f.Name == member.Key) {
                field = &f;
                break;
            }
        }
        // Nested names build up with dots: inside "Door", the key "speed" is reported as
        // "Door.speed".
        ctx.Field = prefix + member.Key;
        if (field == nullptr) {
            return ctx.Fail("unknown field");
        }
        if (!field->ReadInto(object, member.Value, ctx)) {
            return false;
        }
    }
    ctx.Field = prefix.empty() ? std::string() : prefix.substr(0, prefix.size() - 1);
    return true;
}

// Call this after the last pair is added and before Remap, whose binary search needs the order.
// std::less gives a total order even for pointers to unrelated objects, which plain < doesn't
// promise.
void CloneContext::Seal() {
    std::sort(Pairs.begin(), Pairs.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
}

// An original that was cloned maps to its copy; one outside the cloned set comes back unchanged,
// so the clone goes on pointing at the same outside object.
Object* CloneContext::Remap(const Object* original) const {
    auto it = std::lower_bound(Pairs.begin(), Pairs.end(), original, [](const auto& pair, const Object* key) {
        return std::less<>()(pair.first, key);
    });
    return it != Pairs.end() && it->first == original ? it->second : const_cast<Object*>(original);
}

void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const CloneContext& clone) {
    for (const FieldInfo& f : fields) {
        f.CopyInto(dst, src, clone);
    }
}

bool FieldCodec<glm::vec4>::Read(const Node& n, glm::vec4& out, LoadContext& ctx) {
    if (n.Type == Node::Kind::String) {
        const std::string& s = n.String;
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255, so #RRGGBB is opaque. Seven characters give three loop passes
            // and nine give four. "#ff8000" becomes 255, 128, 0, 255, or about (1, 0.5, 0, 1).
            int bytes[4] = {0, 0, 0, 255};
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                bytes[i] = HexByte(std::string_view(s).substr(1 + i * 2, 2));
                if (bytes[i] < 0) {
                    return ctx.Fail("bad colour '" + s + "'");
                }
            }
            out = glm::vec4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0f;
            return true;
        }
        return ctx.Fail("bad colour '" + s + "' (use #RRGGBB, #RRGGBBAA or [r, g, b, a])");
    }
    return ReadFloats<4>(n, &out.x, ctx);
}

// Three numbers are Euler angles; otherwise four are expected, in the order x, y, z, w.
bool FieldCodec<glm::quat>::Read(const Node& n, glm::quat& out, LoadContext& ctx) {
    if (n.IsArray() && n.Items.size() == 3) {
        glm::vec3 euler;
        if (!ReadFloats<3>(n, &euler.x, ctx)) {
            return false;
        }
        out = QuatFromEuler(euler);
        return true;
    }
    glm::vec4 v;
    if (!ReadFloats<4>(n, &v.x, ctx)) {
        return false;
    }
    // glm's constructor takes w first, unlike the file. The result is normalised, so [0, 0, 0, 2]
    // is read as w = 1; a length near zero gives no direction to normalise.
    const glm::quat q(v.w, v.x, v.y, v.z);
    if (glm::length(q) < 1e-6f) {
        return ctx.Fail("rotation quaternion has zero length");
    }
    out = glm::normalize(q);
    return true;
}

// Re-registering a name replaces the entry in place, so pointers handed out stay valid.
template <typename List, typename Entry>
void AddOrReplace(List& list, Entry&& type) {
    for (auto& t : list) {
        if (t.Name == type.Name) {
            t = std::move(type);
            return;
        }
    }
    list.push_back(std::move(type));
}

void Registry::Add(ComponentType type) {
    AddOrReplace(T().Components, std::move(type));
}
void Registry::Add(AssetType type) {
    AddOrReplace(T().Assets, std::move(type));
}

const ComponentType* Registry::FindComponent(std::string_view name) {
    for (const auto& t : T().Components) {
        if (t.Name == name) {
            return &t;
        }
    }
    return nullptr;
}

// Matches the exact type, not a base class. If a type is registered under two names, the earlier
// entry is found.
const ComponentType* Registry::FindComponent(const std::type_info& type) {
    for (const auto& t : T().Components) {
        if (*t.Type == type) {
            return &t;
        }
    }
    return nullptr;
}

const AssetType* Registry::FindAsset(std::string_view name) {
    for (const auto& t : T().Assets) {
        if (t.Name == name) {
            return &t;
        }
    }
    return nullptr;
}

// Pointers returned by the Find functions dangle after this.
void Registry::Clear() {
    T().Components.clear();
    T().Assets.clear();
}

} // namespace Engine::Data
