/*
 * Turns a frame stage into fixed text for messages and tells which stage may stay empty, without
 * keeping any state.
 */
#include "engine/core/FrameStage.h"

namespace Engine {

const char* FrameStageName(FrameStage stage) {
    switch (stage) {
    case FrameStage::PhysicsStep:
        return "PhysicsStep";
    case FrameStage::Navigation:
        return "Navigation";
    case FrameStage::Tweens:
        return "Tweens";
    case FrameStage::BeforeAnimation:
        return "BeforeAnimation";
    case FrameStage::Animation:
        return "Animation";
    case FrameStage::AfterAnimation:
        return "AfterAnimation";
    case FrameStage::Render3D:
        return "Render3D";
    case FrameStage::Canvas:
        return "Canvas";
    case FrameStage::Overlay:
        return "Overlay";
    case FrameStage::Audio:
        return "Audio";
    // Listed instead of a default label, so compilers that check enum switches can warn when a new
    // stage has no case.
    case FrameStage::Count:
        break;
    }
    // Count and out-of-range casts end here, so the result is never null.
    return "?";
}

bool FrameStageIsOptional(FrameStage stage) {
    return stage == FrameStage::Overlay;
}

} // namespace Engine
