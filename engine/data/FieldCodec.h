#pragma once
// How each kind of configurable field is read from data and copied when objects are cloned.
// Supported: bool, integers, float, double, std::string, enums (EnumNames), glm vectors and
// quaternions (Euler degrees or x,y,z,w), weak references to objects and components (object paths),
// pointers to assets and templates (paths under the asset root), std::vector of any of these, and
// records with a static Describe (nested fields).
//
// The work of each codec sits in plain functions of the data module; the templates here only
// convert, so a field type costs its users little code.
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "engine/data/EnumNames.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Node.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Data {

template <typename T, typename = void>
struct FieldCodec; // unsupported field types fail to compile here

// False with ctx.Fail called ("expected number, got string") unless `n` is of `kind`.
bool ExpectKind(const Node& n, Node::Kind kind, LoadContext& ctx);
// A whole number within [min, max].
bool ReadWholeNumber(const Node& n, double min, double max, double& out, LoadContext& ctx);
// An enum value by name (index into `names`) or by number.
bool ReadEnumValue(const Node& n, std::span<const std::string_view> names, std::int64_t& out,
                   LoadContext& ctx);
// Exactly `count` numbers.
bool ReadFloats(const Node& n, float* out, int count, LoadContext& ctx);
// An asset path (null reads as none); the asset is loaded now. False with ctx.Fail called.
bool ReadAssetPath(const Node& n, const Asset*& out, LoadContext& ctx);
bool FailWrongAssetType(const Node& n, const Asset& asset, const std::type_info& expected, LoadContext& ctx);
// An object path, resolved once the whole file is built; `bind` then stores the target into `out`.
using BindReference = bool (*)(void* out, GameObject& target, const std::string& path, LoadContext& ctx);
bool ReadReference(const Node& n, void* out, BindReference bind, LoadContext& ctx);
bool FailMissingComponent(const std::string& path, LoadContext& ctx);
// A list of `count` elements of `stride` bytes at `items`, each read by `read`, with the element's
// index in error messages.
using ReadElement = bool (*)(void* element, const Node& value, LoadContext& ctx);
bool ReadItems(const Node& n, void* items, std::size_t stride, ReadElement read, LoadContext& ctx);

// Loads (once) and returns the asset at `path`, or null with ctx.Fail called.
const Asset* LoadAssetForField(const std::string& path, const std::type_info& expected, LoadContext& ctx);

// The one read and copy function of each field type.
template <typename M>
bool ReadFieldAs(void* field, const Node& value, LoadContext& ctx) {
    return FieldCodec<M>::Read(value, *static_cast<M*>(field), ctx);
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
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static bool Read(const Node& n, T& out, LoadContext& ctx) {
        double v = 0.0;
        if (!ReadWholeNumber(n, static_cast<double>(std::numeric_limits<T>::min()),
                             static_cast<double>(std::numeric_limits<T>::max()), v, ctx)) {
            return false;
        }
        out = static_cast<T>(v);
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
        std::int64_t v = 0;
        if (!ReadEnumValue(n, EnumNames<E>::Names, v, ctx)) {
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
};

template <int N>
bool ReadFloats(const Node& n, float* out, LoadContext& ctx) {
    return ReadFloats(n, out, N, ctx);
}

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const Node& n, glm::vec2& out, LoadContext& ctx) {
        return ReadFloats(n, &out.x, 2, ctx);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const Node& n, glm::vec3& out, LoadContext& ctx) {
        return ReadFloats(n, &out.x, 3, ctx);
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
        out.Reset();
        return ReadReference(n, &out, &Bind, ctx);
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

private:
    static bool Bind(void* out, GameObject& target, const std::string& path, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, GameObject>) {
            static_cast<Weak<T>*>(out)->Reset(&target);
        } else {
            T* component = target.GetComponent<T>();
            if (component == nullptr) {
                return FailMissingComponent(path, ctx);
            }
            static_cast<Weak<T>*>(out)->Reset(component);
        }
        return true;
    }
};

// Assets and templates by path under the asset root.
template <typename T>
requires std::is_base_of_v<Asset, T>
struct FieldCodec<const T*> {
    static bool Read(const Node& n, const T*& out, LoadContext& ctx) {
        const Asset* asset = nullptr;
        out = nullptr;
        if (!ReadAssetPath(n, asset, ctx)) {
            return false;
        }
        if (asset != nullptr) {
            out = dynamic_cast<const T*>(asset);
            if (out == nullptr) {
                return FailWrongAssetType(n, *asset, typeid(T), ctx);
            }
        }
        return true;
    }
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

template <typename M>
void CopyFieldAs(void* dst, const void* src, const CloneContext& clone) {
    CopyField(*static_cast<M*>(dst), *static_cast<const M*>(src), clone);
}

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Node& n, std::vector<T>& out, LoadContext& ctx) {
        // Sized before reading: references into the elements are kept until the file is built.
        out.clear();
        out.resize(n.IsArray() ? n.Items.size() : 0);
        return ReadItems(n, out.data(), sizeof(T), &ReadFieldAs<T>, ctx);
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneContext& clone) {
        dst = src;
        if constexpr (HasCopy<T>) {
            for (std::size_t i = 0; i < src.size(); ++i) {
                FieldCodec<T>::Copy(dst[i], src[i], clone);
            }
        }
    }
};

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
// Reads a nested record's fields; the field name is kept for what follows.
bool ReadRecord(const std::vector<FieldInfo>& fields, void* object, const Node& node, LoadContext& ctx);

// A record may check its values as a whole once read, as components and assets do.
template <typename T>
concept ChecksItself = requires(const T& t) {
    { t.Validate() } -> std::same_as<Result<void>>;
};

template <typename T>
requires Describable<T>
struct FieldCodec<T> {
    static bool Read(const Node& n, T& out, LoadContext& ctx) {
        const bool ok = ReadRecord(RecordFields<T>(), &out, n, ctx);
        // A Validate of any other shape would be skipped silently, so it is refused.
        static_assert(
            !requires { &T::Validate; } || ChecksItself<T>,
            "a record checks itself with `Result<void> Validate() const`");
        if constexpr (ChecksItself<T>) {
            if (ok) {
                if (const Result<void> checked = out.Validate(); !checked) {
                    return ctx.Fail(checked.Error());
                }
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
