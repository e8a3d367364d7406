#pragma once
// The electric rays a control point draws between the wet enemies electricity spread through:
// ray i joins link i and link i + 1. Links are tracked whether or not rays can be drawn; without a
// ray template (none is authored yet) nothing is drawn and nothing is reported.
//
// Plain object owned by its control point. Links are held weakly: a link whose object is gone is
// skipped when drawing and dropped by RemoveLink.
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <vector>

namespace Engine::Data {
class Template;
}

namespace Levels {

class RaysChain {
public:
    explicit RaysChain(const Engine::Data::Template* rayPrefab) : _rayPrefab(rayPrefab) {}

    // Appends `link` unless it is already in the chain.
    void AddLink(Engine::GameObject& link);
    // Removes the first occurrence of `link`, if present.
    void RemoveLink(Engine::GameObject& link);
    int LinkCount() const { return static_cast<int>(_links.size()); }
    bool HasLink(const Engine::GameObject& link) const;
    bool CanDraw() const { return _rayPrefab != nullptr; }

    // The per-frame step: redraws the rays when there is a template to draw them with.
    void Update();

private:
    const Engine::Data::Template* _rayPrefab = nullptr;
    std::vector<Engine::Weak<Engine::GameObject>> _links;
};

} // namespace Levels
