/*
 * Searches for an event system on Awake and builds a child object holding one only when the search
 * finds nothing.
 */
#include "game/ui/EventSystemCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"

namespace UI {

void EventSystemCreator::Awake() {
    if (Engine::FindObjectOfType<Engine::UI::EventSystem>(true) != nullptr) {
        return;
    }
    // Created in the owner's scene, where its parent lives.
    Engine::GameObject* created = Engine::GameObject::Create("EventSystem", Owner().GetScene());
    created->GetTransform().SetParent(&GetTransform(), false);
    created->AddComponent<Engine::UI::EventSystem>();
}

} // namespace UI
