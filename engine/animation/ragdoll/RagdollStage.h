#pragma once
// The two frame points every enabled ragdoll needs: just before the animation stage
// (FrameStage::BeforeAnimation: the animated local poses go back on the bones) and just after it
// (FrameStage::AfterAnimation: the new animated pose is recorded and the shown pose written). Each
// ragdoll only touches its own bones and bodies, so their order is free.
#include "engine/core/Subscription.h"

namespace Engine::Ragdoll {

class RagdollController;

class RagdollStage {
public:
    // Adds the BeforeAnimation and AfterAnimation stage hooks to `lifetime`.
    static void Install(DisposableGroup& lifetime);
    // One run of each point, as the hooks do; benchmarks time them with these.
    static void RunBeforeAnimation();
    static void RunAfterAnimation();
    static int RagdollCount();

private:
    friend class RagdollController;
    static void Add(RagdollController& ragdoll);
    static void Remove(RagdollController& ragdoll);
};

} // namespace Engine::Ragdoll
