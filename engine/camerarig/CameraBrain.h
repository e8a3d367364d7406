#pragma once
// The brain on the main camera's object: every frame (LateUpdate) it shows the live virtual camera
// of highest priority (VirtualCamera::HighestPriority) by writing that camera's placement to its own
// object's transform. When another camera takes over it blends from what it showed to the newcomer
// over BlendTime seconds, shaped by BlendEase; the first camera it ever shows is cut to at once, as is
// any change with a blend time of 0. A change in the middle of a blend starts the new blend from the
// placement shown at that moment. With no live camera it leaves its transform as it is.
//
// FieldOfView() is the blended vertical field of view in degrees; a Camera component on the brain's
// object is given it every frame.
#include "engine/camerarig/CameraState.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/tween/Ease.h"

namespace Engine::CameraRig {

class CameraBrain : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_blendTime", &CameraBrain::_blendTime);
        b.Field("_blendEase", &CameraBrain::_blendEase);
        b.Field("_ignoreTimeScale", &CameraBrain::_ignoreTimeScale);
        b.Field("_fieldOfView", &CameraBrain::_fieldOfView);
    }

    unsigned Calls() const override { return CallsLateUpdate; }

    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds > 0.f ? seconds : 0.f; }
    Tween::Ease BlendEase() const { return _blendEase; }
    void SetBlendEase(Tween::Ease ease) { _blendEase = ease; }

    // The camera shown (or being blended to); null when none is live.
    VirtualCamera* ActiveCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    // 0..1 through the current blend; 1 when not blending.
    float BlendProgress() const;
    // What the brain showed in its last update.
    const CameraState& State() const { return _output; }
    float FieldOfView() const { return _output.FieldOfView; }

    // Published when another virtual camera takes over (null when the last live one went away).
    Stream<VirtualCamera*>& ActiveCameraChanged() { return _activeCameraChanged; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float _blendTime = 1.f;
    Tween::Ease _blendEase = Tween::Ease::InOutSine;
    bool _ignoreTimeScale = false;
    float _fieldOfView = 60.f; // shown until a virtual camera is live

    Weak<VirtualCamera> _active;
    Weak<VirtualCamera> _blendFrom; // the camera blended away from, while it stays live
    CameraState _fromState;
    CameraState _output;
    float _blendElapsed = 0.f;
    bool _blending = false;
    bool _hasShown = false;
    Stream<VirtualCamera*> _activeCameraChanged;
};

} // namespace Engine::CameraRig
