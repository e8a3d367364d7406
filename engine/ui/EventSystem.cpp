/*
 * Turns pointer events into down, up and click calls on interface components. Enabled systems
 * share one list, and only the front one reads input each frame, passing each event through Handle
 * to Press, Move, Release or Cancel. Press fills a per-pointer record with the handlers it found;
 * Release and Cancel empty that record before they call a handler. A block counter shared by all
 * systems stops new presses and clicks, but a pointer already held still gets its up call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

namespace Engine::UI {

namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

int g_inputBlocks = 0;

// The first component implementing H on the object or its ancestors.
template <typename H>
Component* FindHandler(Component* from) {
    if (from == nullptr) {
        return nullptr;
    }
    for (const Transform* t = &from->GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->Owner().Components()) {
            // The cast goes sideways from Component to an interface unrelated to it, so it needs
            // the runtime type. A disabled handler is passed over and the search goes on towards
            // the root.
            if (dynamic_cast<H*>(c.get()) != nullptr && c->IsActiveAndEnabled()) {
                return c.get();
            }
        }
    }
    return nullptr;
}

} // namespace

EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    // Ids start at -1, so this range visits each record once. Handlers still held down get their
    // up call before the system goes quiet.
    for (int id = -1; id < MaxPointers - 1; ++id) {
        Cancel(id);
    }
}

void EventSystem::AddInputBlock() {
    ++g_inputBlocks;
}

void EventSystem::RemoveInputBlock() {
    // An unmatched remove stays at 0; at -1 the next add would only reach 0 and block nothing.
    g_inputBlocks = std::max(0, g_inputBlocks - 1);
}

bool EventSystem::InputBlocked() {
    return g_inputBlocks > 0;
}

EventSystem::PressRecord* EventSystem::Slot(int pointerId) {
    // Id -1 maps to index 0 and finger 0 to index 1; ids outside the array give null, which
    // callers treat as not held.
    const int index = pointerId + 1; // the mouse is -1
    return index >= 0 && index < MaxPointers ? &_presses[static_cast<std::size_t>(index)] : nullptr;
}

const EventSystem::PressRecord* EventSystem::Slot(int pointerId) const {
    const int index = pointerId + 1;
    return index >= 0 && index < MaxPointers ? &_presses[static_cast<std::size_t>(index)] : nullptr;
}

void EventSystem::Update() {
    if (Current() != this) {
        return;
    }
    for (const Platform::PointerEvent& e : Input::PointerEvents()) {
        Handle(e);
    }
}

void EventSystem::Handle(const Platform::PointerEvent& event) {
    switch (event.Phase) {
    case Platform::PointerPhase::Pressed:
        Press(event.Id, event.Position);
        break;
    case Platform::PointerPhase::Moved:
        Move(event.Id, event.Position);
        break;
    case Platform::PointerPhase::Released:
        Release(event.Id, event.Position);
        break;
    case Platform::PointerPhase::Cancelled:
        Cancel(event.Id);
        break;
    }
}

Graphic* EventSystem::RaycastTop(glm::vec2 screen) const {
    return CanvasSystem::Get().Raycast(screen);
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PressRecord* p = Slot(pointerId);
    return p != nullptr && p->Held && p->OverUi;
}

bool EventSystem::TryGetPointerPosition(int pointerId, glm::vec2& position) const {
    const PressRecord* p = Slot(pointerId);
    if (p == nullptr || !p->Held) {
        return false;
    }
    position = p->Position;
    return true;
}

void EventSystem::Press(int pointerId, glm::vec2 position) {
    PressRecord* p = Slot(pointerId);
    if (p == nullptr || InputBlocked()) {
        return;
    }
    if (p->Held) {
        Cancel(pointerId); // a press without a release: end the old one first
    }
    Graphic* hit = RaycastTop(position);
    *p = {};
    p->Held = true;
    p->PressPosition = position;
    p->Position = position;
    p->OverUi = hit != nullptr;
    if (hit == nullptr) {
        return;
    }
    // Down and click are searched separately, so a child may take the down while its parent takes
    // the click.
    p->Click.Reset(FindHandler<IPointerClickHandler>(hit));
    Component* down = FindHandler<IPointerDownHandler>(hit);
    // Stored before the call, so a handler that cancels this pointer from inside OnPointerDown
    // still gets its up.
    p->Down.Reset(down);
    if (down != nullptr) {
        dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown({pointerId, position, position});
    }
}

void EventSystem::Move(int pointerId, glm::vec2 position) {
    // No drag handlers yet: a move only updates where the pointer is, for those who ask.
    if (PressRecord* p = Slot(pointerId); p != nullptr && p->Held) {
        p->Position = position;
    }
}

void EventSystem::Release(int pointerId, glm::vec2 position) {
    PressRecord* p = Slot(pointerId);
    if (p == nullptr || !p->Held) {
        return;
    }
    // Built before the record is cleared, because it needs the press position. With the record
    // already empty, a handler that calls back into Release or Cancel can't cause a second up.
    const PointerEventData data{pointerId, position, p->PressPosition};
    Component* down = p->Down.Get();
    Component* pressedClick = p->Click.Get();
    *p = {};
    if (auto* up = dynamic_cast<IPointerUpHandler*>(down); up != nullptr && down->IsActiveAndEnabled()) {
        up->OnPointerUp(data);
    }
    // Tested after the up call, so a block added by OnPointerUp also drops the click.
    if (pressedClick == nullptr || InputBlocked()) {
        return;
    }
    Component* releasedOn = FindHandler<IPointerClickHandler>(RaycastTop(position));
    // pressedClick is not null here, so a match means releasedOn isn't either.
    if (releasedOn == pressedClick) {
        dynamic_cast<IPointerClickHandler*>(releasedOn)->OnPointerClick(data);
    }
}

void EventSystem::Cancel(int pointerId) {
    PressRecord* p = Slot(pointerId);
    if (p == nullptr || !p->Held) {
        return;
    }
    // A cancel carries no position, so the press point fills both fields.
    const PointerEventData data{pointerId, p->PressPosition, p->PressPosition};
    Component* down = p->Down.Get();
    *p = {};
    if (auto* up = dynamic_cast<IPointerUpHandler*>(down); up != nullptr && down->IsActiveAndEnabled()) {
        up->OnPointerUp(data);
    }
}

} // namespace Engine::UI
