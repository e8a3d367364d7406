/*
 * Copies a game object and its descendants in two passes. The first walks the tree, creates the
 * objects and components and records each original with its copy. The second copies the component
 * fields once all the copies exist, so a reference to something inside the subtree can be turned
 * into one to its copy. The root comes back inactive and unparented, and the caller places it
 * before activating it.
 */
#include "engine/data/internal/ObjectClone.h"

#include "engine/core/Log.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine::Data {
namespace {

struct Scratch {
    CloneContext Map;
    // Runs in step with Types: entry i of one belongs to entry i of the other.
    std::vector<std::pair<const Component*, Component*>> Components;
    std::vector<const ComponentType*> Types;
};

// Reused between clones; a clone started while one is under way (none today: nothing runs until
// the copy is activated) gets lists of its own.
Scratch g_scratch;
bool g_scratchInUse = false;

const ComponentType* TypeOf(const Component& c) {
    return Registry::FindComponent(typeid(c));
}

GameObject* CopyObject(const GameObject& src, Transform* parent, Scene& scene, Scratch& s,
                       std::span<const ComponentType* const> types, std::size_t& typeIndex) {
    GameObject* o = GameObject::Create(src.Name(), &scene);
    // The root starts inactive, so components added anywhere below it stay idle until the caller
    // activates the copy; children keep their own flag.
    o->SetActive(parent == nullptr ? false : src.ActiveSelf());
    if (parent != nullptr) {
        o->GetTransform().SetParent(parent, false);
    }
    o->SetLayer(src.Layer());
    const Transform& st = src.GetTransform();
    Transform& t = o->GetTransform();
    t.SetLocalPosition(st.LocalPosition());
    t.SetLocalRotation(st.LocalRotation());
    t.SetLocalScale(st.LocalScale());
    s.Map.Add(src, *o);
    for (const auto& c : src.Components()) {
        if (c->IsDestroying()) {
            continue;
        }
        // The index moves on even for a null type, because CollectInto records unregistered
        // components as null too. Both walks skip dying components and take components before
        // children; if they differed, a component would get another's type.
        const ComponentType* type = types.empty() ? TypeOf(*c) : types[typeIndex++];
        if (type == nullptr) {
            Log::Warning("Instantiate:: {} on '{}' is not a registered component; the clone goes without it",
                         c->TypeName(), src.Name());
            continue;
        }
        Component* copy = o->AddComponent(type->Create());
        copy->SetEnabled(c->Enabled());
        s.Map.Add(*c, *copy);
        s.Components.emplace_back(c.get(), copy);
        s.Types.push_back(type);
    }
    for (const Transform* child : st.Children()) {
        CopyObject(child->Owner(), &t, scene, s, types, typeIndex);
    }
    return o;
}

void CollectInto(const GameObject& o, std::vector<const ComponentType*>& out) {
    for (const auto& c : o.Components()) {
        if (!c->IsDestroying()) {
            out.push_back(TypeOf(*c));
        }
    }
    for (const Transform* child : o.GetTransform().Children()) {
        CollectInto(child->Owner(), out);
    }
}

} // namespace

GameObject* CloneSubtree(const GameObject& original, Scene& scene,
                         std::span<const ComponentType* const> types) {
    Scratch local;
    Scratch& s = g_scratchInUse ? local : g_scratch;
    const bool owns = !g_scratchInUse;
    g_scratchInUse = true;
    s.Map.Clear();
    s.Components.clear();
    s.Types.clear();

    std::size_t typeIndex = 0;
    GameObject* root = CopyObject(original, nullptr, scene, s, types, typeIndex);
    // Remap does a binary search, so the pairs have to be sorted before the first field is copied.
    s.Map.Seal();
    for (std::size_t i = 0; i < s.Components.size(); ++i) {
        const auto& [src, dst] = s.Components[i];
        const ComponentType* type = s.Types[i];
        CopyFields(type->Fields, type->Cast(dst), type->Cast(const_cast<Component*>(src)), s.Map);
    }
    if (owns) {
        g_scratchInUse = false;
    }
    return root;
}

void CollectComponentTypes(const GameObject& root, std::vector<const ComponentType*>& out) {
    out.clear();
    CollectInto(root, out);
}

} // namespace Engine::Data
