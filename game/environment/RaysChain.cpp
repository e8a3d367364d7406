/*
 * Matches a list of pooled rays to a list of links. Adding or removing a link changes only the
 * link list; UpdateRays then drops dead links, takes the rays it lacks, places each one between
 * its two neighbours and releases the surplus. Rays are held weakly and can be taken back from
 * outside, so each one is checked before it is drawn.
 */
#include "game/environment/RaysChain.h"

#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "game/fx/PowerRayFX.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

#include <algorithm>

namespace Envirnoment {

RaysChain::~RaysChain() {
    // A chain that goes with its point mid-fight takes its rays back rather than leave them drawn.
    if (Pooling::PoolingExt::GetGenericPooler() != nullptr) {
        while (!_rays.empty()) {
            ReleaseRay(_rays.size() - 1);
        }
    }
}

void RaysChain::AddLink(Engine::GameObject& link) {
    if (!HasLink(link)) {
        _links.emplace_back(&link);
    }
}

void RaysChain::RemoveLink(Engine::GameObject& link) {
    const auto found =
        std::find_if(_links.begin(), _links.end(),
                     [&](const Engine::Weak<Engine::GameObject>& l) { return l.Get() == &link; });
    if (found != _links.end()) {
        _links.erase(found);
    }
}

bool RaysChain::HasLink(const Engine::GameObject& link) const {
    return std::any_of(_links.begin(), _links.end(),
                       [&](const Engine::Weak<Engine::GameObject>& l) { return l.Get() == &link; });
}

FX::PowerRayFX* RaysChain::Ray(int i) const {
    return i >= 0 && i < RayCount() ? _rays[static_cast<std::size_t>(i)].Get() : nullptr;
}

FX::PowerRayFX* RaysChain::TakeRay() const {
    FX::PowerRayFX* ray = Pooling::PoolingExt::Pool<FX::PowerRayFX>(_rayPrefab);
    if (ray != nullptr) {
        if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
            handler->Add(*ray);
        }
    }
    return ray;
}

void RaysChain::CreateNewRay() {
    // A null result is stored as well, which keeps ray i in step with links i and i + 1.
    _rays.emplace_back(TakeRay());
}

void RaysChain::ReleaseRay(std::size_t index) {
    if (FX::PowerRayFX* ray = _rays[index].Get()) {
        ray->Decommission(); // nothing if the level's pooled objects already took it back
    }
    _rays.erase(_rays.begin() + static_cast<std::ptrdiff_t>(index));
}

void RaysChain::UpdateRays() {
    if (!CanDraw()) {
        return;
    }
    // Dead links go first, because the loop below dereferences links unchecked. Their neighbours
    // are then joined directly: A, a dead link and C become a single ray from A to C.
    std::erase_if(_links, [](const Engine::Weak<Engine::GameObject>& l) { return l.Get() == nullptr; });
    // The test is i + 1 < size because size - 1 would wrap round to a huge number on an empty
    // list.
    for (std::size_t i = 0; i + 1 < _links.size(); ++i) {
        if (_rays.size() < i + 1) {
            CreateNewRay();
        }
        FX::PowerRayFX* ray = _rays[i].Get();
        if (ray != nullptr && !ray->IsCommissioned()) {
            // Taken back with the level's pooled objects: never draw with a ray in its pool.
            ray = TakeRay();
            _rays[i].Reset(ray);
        }
        if (ray == nullptr) {
            continue;
        }
        ray->Owner().SetActive(true);
        ray->SetStart(_links[i].Get()->GetTransform().Position());
        ray->SetEnd(_links[i + 1].Get()->GetTransform().Position());
    }
    // N links need N - 1 rays: 4 links keep 3, and 1 or 0 keep none. Releasing from the back
    // leaves the indexes of the kept rays unchanged.
    const std::size_t keep = _links.empty() ? 0 : _links.size() - 1;
    while (_rays.size() > keep) {
        ReleaseRay(_rays.size() - 1);
    }
}

} // namespace Envirnoment
