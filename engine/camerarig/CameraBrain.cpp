/*
 * Each LateUpdate asks for the best live virtual camera, has it compute its placement, and writes
 * that placement, direct or blended, to this object's transform and Camera. _output holds what was
 * last shown, so it is one frame's result and also the starting point of a blend begun in the
 * next.
 */
#include "engine/camerarig/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace Engine::CameraRig {

void CameraBrain::Awake() {
    _output = CameraState{GetTransform().Position(), GetTransform().Rotation(), _fieldOfView};
}

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendTime <= 0.f) {
        return 1.f;
    }
    return std::clamp(_blendElapsed / _blendTime, 0.f, 1.f);
}

void CameraBrain::LateUpdate() {
    VirtualCamera* best = VirtualCamera::HighestPriority();
    VirtualCamera* previous = _active.Get();
    if (best != previous) {
        _active.Reset(best);
        // _hasShown keeps the first camera from blending out of the placement that Awake stored.
        if (best != nullptr && _hasShown && _blendTime > 0.f) {
            // From what is on screen now; keep following the old camera while it stays live.
            _fromState = _output;
            // In mid-blend the picture matches neither camera, so the new blend starts from the
            // frozen _output; following previous would make the view jump.
            _blendFrom.Reset(_blending ? nullptr : previous);
            _blendElapsed = 0.f;
            _blending = true;
        } else {
            _blending = false;
            _blendFrom.Reset();
        }
        _activeCameraChanged.Publish(best);
    }
    if (best == nullptr) {
        _blending = false;
        return;
    }
    const CameraState live = best->UpdateState();
    if (_blending) {
        // If the old camera stops being live, _fromState keeps its last placement and the blend
        // still finishes.
        if (VirtualCamera* from = _blendFrom.Get(); from != nullptr && from->IsLive()) {
            _fromState = from->UpdateState();
        }
        _blendElapsed += _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        const float t = BlendProgress();
        _output = BlendStates(_fromState, live, Tween::Evaluate(_blendEase, t));
        if (t >= 1.f) {
            _blending = false;
            _blendFrom.Reset();
        }
    } else {
        _output = live;
    }
    _hasShown = true;
    GetTransform().SetPositionAndRotation(_output.Position, _output.Rotation);
    // The camera on this object shows what the brain blended.
    if (Engine::Render::Camera* camera = Owner().GetComponent<Engine::Render::Camera>()) {
        camera->SetFieldOfView(_output.FieldOfView);
    }
}

} // namespace Engine::CameraRig
