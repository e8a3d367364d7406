/*
 * Keeps a process-wide list of enabled virtual cameras, from which HighestPriority picks the one
 * to show. UpdateState then places that camera: position first, from the followed object or the
 * group, and then rotation, since the aim depends on where the camera ended up.
 */
#include "engine/camerarig/VirtualCamera.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

namespace Engine::CameraRig {
namespace {

struct LiveCameras {
    std::vector<Weak<VirtualCamera>> Cameras;
    std::uint64_t NextOrder = 1;
};

LiveCameras& Live() {
    static LiveCameras live;
    return live;
}

} // namespace

void VirtualCamera::OnEnable() {
    // Every enable takes a fresh, larger number, so switching a camera off and on makes it the
    // newest among equals.
    _liveSince = Live().NextOrder++;
    std::erase_if(Live().Cameras, [](const Weak<VirtualCamera>& c) { return !c; });
    Live().Cameras.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(Live().Cameras, [this](const Weak<VirtualCamera>& c) { return !c || c.Get() == this; });
}

VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (const Weak<VirtualCamera>& weak : Live().Cameras) {
        VirtualCamera* c = weak.Get();
        if (c == nullptr || !c->IsLive()) {
            continue;
        }
        // With priorities 10 and 10 and _liveSince 3 and 5, the camera with 5 wins.
        if (best == nullptr || c->_priority > best->_priority ||
            (c->_priority == best->_priority && c->_liveSince > best->_liveSince)) {
            best = c;
        }
    }
    return best;
}

CameraState VirtualCamera::UpdateState() {
    Transform& t = GetTransform();
    const TargetGroup* group = _targetGroup.Get();
    const bool groupUsable = group != nullptr && !group->IsEmpty();
    if (const GameObject* follow = _follow.Get()) {
        const Transform& ft = follow->GetTransform();
        const glm::vec3 offset =
            _offsetSpace == OffsetSpace::Target ? ft.Rotation() * _followOffset : _followOffset;
        t.SetPosition(ft.Position() + offset);
    } else if (groupUsable) {
        // A group has no single rotation to apply, so here the offset is in world space whatever
        // _offsetSpace says.
        t.SetPosition(group->Center() + _followOffset);
    }
    bool hasAim = false;
    glm::vec3 aim(0.f);
    if (const GameObject* look = _lookAt.Get()) {
        aim = look->GetTransform().Position();
        hasAim = true;
    } else if (groupUsable) {
        aim = group->Center();
        hasAim = true;
    }
    // A target at the camera's own position gives no direction to look in, so the current rotation
    // is kept.
    if (hasAim && glm::distance(aim, t.Position()) > 1e-5f) {
        t.LookAt(aim);
    }
    return CameraState{t.Position(), t.Rotation(), _fieldOfView};
}

} // namespace Engine::CameraRig
