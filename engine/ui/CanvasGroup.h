#pragma once
// Opacity and touch control for a whole subtree: alpha multiplies down the hierarchy, and a group
// that is not interactable (or does not block touches) makes every element under it so too.
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class CanvasGroup : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_alpha", &CanvasGroup::_alpha)
            .Field("_interactable", &CanvasGroup::_interactable)
            .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
    }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

// What the enabled groups on an object and its ancestors add up to.
struct GroupState {
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& object);
// Folds the enabled groups on `object` itself into `state` (for walks down the hierarchy).
void ApplyGroups(const GameObject& object, GroupState& state);

} // namespace Engine::UI
