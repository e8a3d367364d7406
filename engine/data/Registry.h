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
//
// Loading, cloning and validation are generic over these lists.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine::Data {

struct FieldInfo {
    std::string Name;
    std::function<bool(void* object, const Node& value, LoadContext& ctx)> Read;
    std::function<void(void* dst, const void* src, const CloneContext& clone)> Copy;
};

template <typename T>
class RecordBuilder {
public:
    template <typename M, typename C>
    requires std::is_base_of_v<C, T> RecordBuilder& Field(std::string name, M C::*member) {
        Fields.push_back({std::move(name),
                          [member](void* o, const Node& n, LoadContext& ctx) {
                              return FieldCodec<M>::Read(n, static_cast<T*>(o)->*member, ctx);
                          },
                          [member](void* d, const void* s, const CloneContext& clone) {
                              CopyField(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member,
                                        clone);
                          }});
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

// Reads an object node's members into the fields; unknown members are errors.
bool ReadFields(const std::vector<FieldInfo>& fields, void* object, const Node& node, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const CloneContext& clone);

struct ComponentType {
    std::string Name;
    const std::type_info* Type = nullptr;
    std::function<std::unique_ptr<Component>()> Create;
    // Points a Component* at the registered type's own object, for field access.
    std::function<void*(Component*)> Cast;
    std::vector<FieldInfo> Fields;
    std::function<Result<void>(const Component&)> Validate; // empty when the type has none
};

struct AssetType {
    std::string Name;
    const std::type_info* Type = nullptr;
    std::function<std::unique_ptr<Asset>()> Create;
    std::function<void*(Asset*)> Cast;
    std::vector<FieldInfo> Fields;
};

class Registry {
public:
    template <typename T>
    static void RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType type{std::move(name),
                           &typeid(T),
                           [] { return std::make_unique<T>(); },
                           [](Component* c) -> void* { return static_cast<T*>(c); },
                           DescribeFields<T>(),
                           {}};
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
        Add(AssetType{std::move(name), &typeid(T), [] { return std::make_unique<T>(); },
                      [](Asset* a) -> void* { return static_cast<T*>(a); }, DescribeFields<T>()});
    }

    static const ComponentType* FindComponent(std::string_view name);
    static const ComponentType* FindComponent(const std::type_info& type);
    static const AssetType* FindAsset(std::string_view name);
    static void Clear();

private:
    static void Add(ComponentType type);
    static void Add(AssetType type);
};

template <typename T>
requires Describable<T>
bool FieldCodec<T>::Read(const Node& n, T& out, LoadContext& ctx) {
    static const std::vector<FieldInfo> fields = DescribeFields<T>();
    if (!ExpectKind(n, Node::Kind::Object, ctx)) {
        return false;
    }
    const std::string outer = ctx.Field;
    const bool ok = ReadFields(fields, &out, n, ctx);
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

template <typename T>
requires Describable<T>
void FieldCodec<T>::Copy(T& dst, const T& src, const CloneContext& clone) {
    static const std::vector<FieldInfo> fields = DescribeFields<T>();
    dst = src;
    CopyFields(fields, &dst, &src, clone);
}

} // namespace Engine::Data
