#pragma once
// The named points of the frame where engine services do their work, in the order they run.
//
// Each stage belongs to one service and holds at most one hook, so the frame order is this list and
// never the order in which services were installed. Once per fixed step, after the FixedUpdate calls
// and the update system's fixed pass:
//   PhysicsStep      the physics world steps; trigger and contact callbacks
//   Navigation       crowd agents move on the navigation mesh
// Once per frame, after the late calls and the update system's late pass:
//   Tweens           tweens step and write their targets
//   BeforeAnimation  ragdolls put the animated pose back on their bones
//   Animation        animators pose their bones; animation events are delivered
//   AfterAnimation   ragdolls record the animated pose and write the shown one
//   Render3D         the 3D scene draws
//   Canvas           canvases draw over the 3D scene
//   Overlay          the testers' debug panel runs and draws over everything (empty in builds
//                    without it)
//   (end-of-frame routines resume here)
//   Audio            sources follow their objects; the listener follows the camera
// Deferred destroys and scene operations close the frame.
#include <cstddef>

namespace Engine {

enum class FrameStage {
    PhysicsStep,
    Navigation,
    Tweens,
    BeforeAnimation,
    Animation,
    AfterAnimation,
    Render3D,
    Canvas,
    Overlay,
    Audio,
    Count
};

inline constexpr std::size_t FrameStageCount = static_cast<std::size_t>(FrameStage::Count);

// The stage's name as written above, for messages.
const char* FrameStageName(FrameStage stage);
// Stages a build may leave empty: Overlay, in builds without the debug panel.
bool FrameStageIsOptional(FrameStage stage);

} // namespace Engine
