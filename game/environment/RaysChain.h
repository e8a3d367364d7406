#pragma once
// Electric rays between a changing list of points: ray i joins link i and link i + 1, so a chain
// of 0 or 1 links draws nothing. Rays come from the pool of the ray template and are handed to the
// level's dynamic objects; surplus rays go back as links leave. Without a template (none authored)
// links are still tracked and nothing is drawn.
//
// Plain object owned by a control point. Links are held weakly: one whose object is gone drops
// out of the chain at the next update.
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <vector>

namespace Engine::Data {
class Template;
}
namespace FX {
class PowerRayFX;
}

namespace Envirnoment {

class RaysChain {
public:
    explicit RaysChain(const Engine::Data::Template* rayPrefab) : _rayPrefab(rayPrefab) {}
    ~RaysChain();
    RaysChain(const RaysChain&) = delete;
    RaysChain& operator=(const RaysChain&) = delete;

    // Appends `link` unless it is already in the chain.
    void AddLink(Engine::GameObject& link);
    // Removes the first occurrence of `link`, if present.
    void RemoveLink(Engine::GameObject& link);
    int LinkCount() const { return static_cast<int>(_links.size()); }
    bool HasLink(const Engine::GameObject& link) const;
    bool CanDraw() const { return _rayPrefab != nullptr; }
    int RayCount() const { return static_cast<int>(_rays.size()); }
    // Ray i, or null.
    FX::PowerRayFX* Ray(int i) const;

    // The per-frame step: redraws the rays.
    void Update() { UpdateRays(); }
    void UpdateRays();
    void CreateNewRay();

private:
    FX::PowerRayFX* TakeRay() const;
    void ReleaseRay(std::size_t index);

    const Engine::Data::Template* _rayPrefab = nullptr;
    std::vector<Engine::Weak<Engine::GameObject>> _links;
    std::vector<Engine::Weak<FX::PowerRayFX>> _rays;
};

} // namespace Envirnoment
