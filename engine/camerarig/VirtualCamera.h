#pragma once
// A virtual camera: a placement the main camera's brain can show. It follows an object (plus an
// offset, in world space or in the followed object's space) or, without one, the centre of a target
// group; it looks at an object or, without one, at the group's centre. With neither it keeps its own
// placement, which suits a fixed camera placed in the scene (a finish camera).
//
// It counts as live while it is active and enabled. The brain shows the live camera of highest
// priority; among equals, the one that became live last. So activating a camera's object (with a
// priority above the others) hands the view to it, and deactivating it hands the view back.
//
// A camera the brain uses moves its own object to its computed placement every frame.
#include "engine/camerarig/CameraState.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <cstdint>

namespace Engine::CameraRig {

enum class OffsetSpace : std::uint8_t { World, Target };

class VirtualCamera : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_priority", &VirtualCamera::_priority);
        b.Field("_follow", &VirtualCamera::_follow);
        b.Field("_followOffset", &VirtualCamera::_followOffset);
        b.Field("_offsetSpace", &VirtualCamera::_offsetSpace);
        b.Field("_lookAt", &VirtualCamera::_lookAt);
        b.Field("_targetGroup", &VirtualCamera::_targetGroup);
        b.Field("_fieldOfView", &VirtualCamera::_fieldOfView);
    }

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    GameObject* Follow() const { return _follow.Get(); }
    void SetFollow(GameObject* target) { _follow.Reset(target); }
    const glm::vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset, OffsetSpace space = OffsetSpace::World) {
        _followOffset = offset;
        _offsetSpace = space;
    }
    GameObject* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(GameObject* target) { _lookAt.Reset(target); }
    TargetGroup* Group() const { return _targetGroup.Get(); }
    void SetTargetGroup(TargetGroup* group) { _targetGroup.Reset(group); }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    bool IsLive() const { return IsActiveAndEnabled(); }

    // Computes this frame's placement, moves the camera's object there and returns it.
    CameraState UpdateState();

    // The live camera the brain should show, or null when none is live.
    static VirtualCamera* HighestPriority();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Weak<GameObject> _follow;
    glm::vec3 _followOffset{0.f};
    OffsetSpace _offsetSpace = OffsetSpace::World;
    Weak<GameObject> _lookAt;
    Weak<TargetGroup> _targetGroup;
    float _fieldOfView = 60.f;
    std::uint64_t _liveSince = 0; // order of becoming live, for ties
};

} // namespace Engine::CameraRig
