#pragma once
// The registry of component and asset types and their configurable fields, under the fields' own
// names. A type lists its fields in a static member template:
//
//   class LevelManager : public Engine::Component {
//   public:
//       template <class B> static void Describe(B& b) {
//           b.Field("_continueDelay", &LevelManager::_continueDelay);
//       }
//   private:
//       float _continueDelay = 1.5f;
//   };
//   Engine::Data::Registry::RegisterComponent<LevelManager>("LevelManager");
//
// A component may add `Result<void> Validate() const`: the loader calls it once the whole file is
// built (object references resolved), and a failure fails the load naming file, object and component.
// An asset type may add the same; it runs once the asset's fields are read.
//
// Loading, cloning and validation are generic over these lists.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine::Data {

// One configurable field. Reading and copying go through one function per field type (not per
// field), and one member locator per class and member type: registering a field instantiates no
// closure or std::function of its own.
struct FieldInfo {
    using LocateFn = void* (*)(const FieldInfo& field, void* object);
    using ReadFn = bool (*)(void* field, const Node& value, LoadContext& ctx);
    using CopyFn = void (*)(void* dst, const void* src, const CloneContext& clone);

    std::string Name;
    LocateFn Locate = nullptr;
    ReadFn Read = nullptr;
    CopyFn Copy = nullptr;
    alignas(std::max_align_t) unsigned char Member[16] = {}; // the member pointer, for Locate

    bool ReadInto(void* object, const Node& value, LoadContext& ctx) const {
        return Read(Locate(*this, object), value, ctx);
    }
    void CopyInto(void* dst, const void* src, const CloneContext& clone) const {
        Copy(Locate(*this, dst), Locate(*this, const_cast<void*>(src)), clone);
    }
};

template <typename T, typename C, typename M>
void* LocateMember(const FieldInfo& field, void* object) {
    M C::*member;
    std::memcpy(&member, field.Member, sizeof member);
    return &(static_cast<T*>(object)->*member);
}

// Appends a field; out of line so that each Field call compiles to one call.
void AddField(std::vector<FieldInfo>& fields, std::string_view name, FieldInfo::LocateFn locate,
              FieldInfo::ReadFn read, FieldInfo::CopyFn copy, const void* member, std::size_t memberSize);

template <typename T>
class RecordBuilder {
public:
    template <typename M, typename C>
    requires std::is_base_of_v<C, T> RecordBuilder& Field(std::string_view name, M C::*member) {
        static_assert(sizeof member <= sizeof(FieldInfo::Member));
        AddField(Fields, name, &LocateMember<T, C, M>, &ReadFieldAs<M>, &CopyFieldAs<M>, &member,
                 sizeof member);
        return *this;
    }
    std::vector<FieldInfo> Fields;
};

template <typename T>
std::vector<FieldInfo> DescribeFields() {
    RecordBuilder<T> builder;
    if constexpr (requires { T::Describe(builder); }) {
        T::Describe(builder);
    }
    return std::move(builder.Fields);
}

template <typename T>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = DescribeFields<T>();
    return fields;
}

struct ComponentType {
    std::string Name;
    const std::type_info* Type = nullptr;
    std::unique_ptr<Component> (*Create)() = nullptr;
    // Points a Component* at the registered type's own object, for field access.
    void* (*Cast)(Component*) = nullptr;
    std::vector<FieldInfo> Fields;
    Result<void> (*Validate)(const Component&) = nullptr; // null when the type has none
};

struct AssetType {
    std::string Name;
    const std::type_info* Type = nullptr;
    std::unique_ptr<Asset> (*Create)() = nullptr;
    void* (*Cast)(Asset*) = nullptr;
    std::vector<FieldInfo> Fields;
    Result<void> (*Validate)(const Asset&) = nullptr; // null when the type has none
};

class Registry {
public:
    template <typename T>
    static void RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType type{std::move(name),
                           &typeid(T),
                           []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                           [](Component* c) -> void* { return static_cast<T*>(c); },
                           DescribeFields<T>(),
                           nullptr};
        if constexpr (requires(const T& t) {
                          { t.Validate() } -> std::same_as<Result<void>>;
                      }) {
            type.Validate = [](const Component& c) { return static_cast<const T&>(c).Validate(); };
        }
        Add(std::move(type));
    }
    template <typename T>
    static void RegisterAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        AssetType type{std::move(name), &typeid(T),
                       []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); },
                       [](Asset* a) -> void* { return static_cast<T*>(a); }, DescribeFields<T>()};
        if constexpr (requires(const T& t) {
                          { t.Validate() } -> std::same_as<Result<void>>;
                      }) {
            type.Validate = [](const Asset& a) { return static_cast<const T&>(a).Validate(); };
        }
        Add(std::move(type));
    }

    static const ComponentType* FindComponent(std::string_view name);
    static const ComponentType* FindComponent(const std::type_info& type);
    static const AssetType* FindAsset(std::string_view name);
    // Loaded templates keep their components' types: reset the asset database first.
    static void Clear();

private:
    static void Add(ComponentType type);
    static void Add(AssetType type);
};

} // namespace Engine::Data
