#pragma once
// Copies an object subtree: objects, placement, registered components and their fields. References
// into the subtree point into the copy; references outside stay as they are.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Registry.h"

#include <span>

namespace Engine::Data {

// The copy is a root of `scene`, inactive until the caller places and activates it, so nothing of
// it runs before it is whole. `types` are the subtree's component types in walk order when the
// caller knows them (a template does); otherwise each is looked up, and an unregistered component
// is left out with a warning. Allocates only the new objects once its scratch lists have grown.
GameObject* CloneSubtree(const GameObject& original, Scene& scene,
                         std::span<const ComponentType* const> types);

// The registered types of a subtree's components, in the order CloneSubtree walks them; null for
// an unregistered one.
void CollectComponentTypes(const GameObject& root, std::vector<const ComponentType*>& out);

} // namespace Engine::Data
