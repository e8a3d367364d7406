#pragma once
// How each kind of configurable field is read from data and copied when objects are cloned.
// Supported: bool, integers, float, double, std::string, enums (EnumNames), glm vectors and
// quaternions (Euler degrees or x,y,z,w), weak references to objects and components (object paths),
// pointers to assets and templates (paths under the asset root), std::vector of any of these, and
// records with a static Describe (nested fields).
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "engine/data/EnumNames.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Node.h"

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Data {

// Loads (once) and returns the asset at `path`, or null with ctx.Fail called.
const Asset* LoadAssetForField(const std::string& path, const std::type_info& expected, LoadContext& ctx);

template <typename T, typename = void>
struct FieldCodec; // unsupported field types fail to compile here

inline bool ExpectKind(const Node& n, Node::Kind kind, LoadContext& ctx) {
    if (n.Type == kind) {
        return true;
    }
    return ctx.Fail("expected " + std::string(Node::KindName(kind)) + ", got " +
                    std::string(Node::KindName(n.Type)));
}

template <>
struct FieldCodec<bool> {
    static bool Read(const Node& n, bool& out, LoadContext& ctx) {
        if (!ExpectKind(n, Node::Kind::Bool, ctx)) {
            return false;
        }
        out = n.Bool;
        return true;
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::same_as<T, bool>) struct FieldCodec<T> {
    static bool Read(const Node& n, T& out, LoadContext& ctx) {
        if (!ExpectKind(n, Node::Kind::Number, ctx)) {
            return false;
        }
        if (std::floor(n.Number) != n.Number) {
            return ctx.Fail("expected a whole number, got " + std::to_string(n.Number));
        }
        if (n.Number < static_cast<double>(std::numeric_limits<T>::min()) ||
            n.Number > static_cast<double>(std::numeric_limits<T>::max())) {
            return ctx.Fail("number out of range");
        }
        out = static_cast<T>(n.Number);
        return true;
    }
};

template <typename T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static bool Read(const Node& n, T& out, LoadContext& ctx) {
        if (!ExpectKind(n, Node::Kind::Number, ctx)) {
            return false;
        }
        out = static_cast<T>(n.Number);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Node& n, std::string& out, LoadContext& ctx) {
        if (!ExpectKind(n, Node::Kind::String, ctx)) {
            return false;
        }
        out = n.String;
        return true;
    }
};

template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static bool Read(const Node& n, E& out, LoadContext& ctx) {
        constexpr auto& names = EnumNames<E>::Names;
        if (n.Type == Node::Kind::String) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == n.String) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            return ctx.Fail("unknown value '" + n.String + "'");
        }
        std::int64_t v = 0;
        if (!FieldCodec<std::int64_t>::Read(n, v, ctx)) {
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
};

template <int N>
bool ReadFloats(const Node& n, float* out, LoadContext& ctx) {
    if (!ExpectKind(n, Node::Kind::Array, ctx)) {
        return false;
    }
    if (n.Items.size() != static_cast<std::size_t>(N)) {
        return ctx.Fail("expected " + std::to_string(N) + " numbers, got " + std::to_string(n.Items.size()));
    }
    for (int i = 0; i < N; ++i) {
        if (!FieldCodec<float>::Read(n.Items[static_cast<std::size_t>(i)], out[i], ctx)) {
            return false;
        }
    }
    return true;
}

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const Node& n, glm::vec2& out, LoadContext& ctx) {
        return ReadFloats<2>(n, &out.x, ctx);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const Node& n, glm::vec3& out, LoadContext& ctx) {
        return ReadFloats<3>(n, &out.x, ctx);
    }
};
// Colours are vec4: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const Node& n, glm::vec4& out, LoadContext& ctx);
};
// Quaternions: Euler degrees [x, y, z], or [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const Node& n, glm::quat& out, LoadContext& ctx);
};

// References to scene objects and components, given as object paths; resolved after the whole
// file is built, and remapped into the clone when a subtree is cloned.
template <typename T>
struct FieldCodec<Weak<T>> {
    static bool Read(const Node& n, Weak<T>& out, LoadContext& ctx) {
        if (n.IsNull()) {
            out.Reset();
            return true;
        }
        if (!ExpectKind(n, Node::Kind::String, ctx)) {
            return false;
        }
        const std::string path = n.String;
        const std::string objectPath = ctx.ObjectPath;
        const std::string field = ctx.Field;
        auto resolve = ctx.ResolvePath; // paths are relative to where the field was read
        ctx.Fixups.push_back([&out, path, objectPath, field, resolve](LoadContext& c) {
            c.ObjectPath = objectPath;
            c.Field = field;
            std::string error;
            GameObject* target = resolve ? resolve(path, error) : nullptr;
            if (!resolve) {
                error = "object references can't be resolved here";
            }
            if (target == nullptr) {
                return c.Fail(error);
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                out.Reset(target);
            } else {
                T* component = target->GetComponent<T>();
                if (component == nullptr) {
                    return c.Fail("object '" + path + "' has no component of the referenced type");
                }
                out.Reset(component);
            }
            return true;
        });
        return true;
    }
    static void Copy(Weak<T>& dst, const Weak<T>& src, const CloneContext& clone) {
        T* original = src.Get();
        if (original == nullptr) {
            dst.Reset();
        } else if constexpr (std::is_base_of_v<Object, T>) {
            dst.Reset(static_cast<T*>(clone.Remap(original)));
        } else {
            // An interface a component implements: remap the component, then find the interface on it.
            dst.Reset(dynamic_cast<T*>(clone.Remap(dynamic_cast<const Object*>(original))));
        }
    }
};

// Assets and templates by path under the asset root.
template <typename T>
requires std::is_base_of_v<Asset, T>
struct FieldCodec<const T*> {
    static bool Read(const Node& n, const T*& out, LoadContext& ctx) {
        if (n.IsNull()) {
            out = nullptr;
            return true;
        }
        if (!ExpectKind(n, Node::Kind::String, ctx)) {
            return false;
        }
        const Asset* asset = LoadAssetForField(n.String, typeid(T), ctx);
        if (asset == nullptr) {
            return false;
        }
        out = dynamic_cast<const T*>(asset);
        if (out == nullptr) {
            return ctx.Fail("asset '" + n.String + "' is a " + ShortTypeName(typeid(*asset)) + ", not a " +
                            ShortTypeName(typeid(T)));
        }
        return true;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Node& n, std::vector<T>& out, LoadContext& ctx) {
        if (!ExpectKind(n, Node::Kind::Array, ctx)) {
            return false;
        }
        const std::string field = ctx.Field;
        out.clear();
        out.reserve(n.Items.size()); // references into elements are taken below: no regrowth after
        for (std::size_t i = 0; i < n.Items.size(); ++i) {
            out.emplace_back();
            ctx.Field = field + "[" + std::to_string(i) + "]";
            if (!FieldCodec<T>::Read(n.Items[i], out.back(), ctx)) {
                return false;
            }
        }
        ctx.Field = field;
        return true;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneContext& clone);
};

template <typename T>
concept HasCopy = requires(T& d, const T& s, const CloneContext& c) {
    FieldCodec<T>::Copy(d, s, c);
};

template <typename T>
void CopyField(T& dst, const T& src, const CloneContext& clone) {
    if constexpr (HasCopy<T>) {
        FieldCodec<T>::Copy(dst, src, clone);
    } else {
        dst = src;
    }
}

template <typename T>
void FieldCodec<std::vector<T>>::Copy(std::vector<T>& dst, const std::vector<T>& src,
                                      const CloneContext& clone) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        CopyField(dst[i], src[i], clone);
    }
}

// Records with `template <class B> static void Describe(B& b)` read as nested objects.
template <typename T>
class RecordBuilder;
struct FieldInfo;

template <typename T>
concept Describable = requires(RecordBuilder<T>& b) {
    T::Describe(b);
};

// A record's fields, described once (defined with the registry, which every Describe user includes).
template <typename T>
const std::vector<FieldInfo>& RecordFields();

// Reads an object node's members into the fields; unknown members are errors.
bool ReadFields(const std::vector<FieldInfo>& fields, void* object, const Node& node, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const CloneContext& clone);

template <typename T>
requires Describable<T>
struct FieldCodec<T> {
    static bool Read(const Node& n, T& out, LoadContext& ctx) {
        if (!ExpectKind(n, Node::Kind::Object, ctx)) {
            return false;
        }
        const std::string outer = ctx.Field;
        const bool ok = ReadFields(RecordFields<T>(), &out, n, ctx);
        ctx.Field = outer;
        // A record may check its values as a whole: `bool Validate(std::string& error) const`.
        if constexpr (requires(const T& t, std::string& e) { t.Validate(e); }) {
            std::string problem;
            if (ok && !out.Validate(problem)) {
                return ctx.Fail(problem);
            }
        }
        return ok;
    }
    static void Copy(T& dst, const T& src, const CloneContext& clone) {
        dst = src;
        CopyFields(RecordFields<T>(), &dst, &src, clone);
    }
};

} // namespace Engine::Data
