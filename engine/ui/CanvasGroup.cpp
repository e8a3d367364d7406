/*
 * Combines the CanvasGroup components that govern an object into one GroupState. ApplyGroups folds
 * in the groups of a single object, and EffectiveGroupState repeats that from the object up
 * through its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void ApplyGroups(const GameObject& object, GroupState& state) {
    for (const auto& c : object.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (group == nullptr || !group->Enabled() || group->IsDestroying()) {
            continue;
        }
        // Two groups of alpha 0.5 leave 0.25, and a flag once false can't turn true again later in
        // the walk.
        state.Alpha *= group->Alpha();
        state.Interactable = state.Interactable && group->Interactable();
        state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts();
    }
}

GroupState EffectiveGroupState(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        ApplyGroups(t->Owner(), state);
    }
    return state;
}

} // namespace Engine::UI
