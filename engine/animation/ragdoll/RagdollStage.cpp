/*
 * Keeps one process-wide list of ragdolls and walks it on both sides of the animation stage. Each
 * ragdoll stores its own slot in _stageIndex, with -1 meaning not listed, so adding twice is
 * harmless and removal needs no search.
 */
#include "engine/animation/ragdoll/RagdollStage.h"

#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/core/World.h"

#include <vector>

namespace Engine::Ragdoll {
namespace {

struct StageState {
    // Raw pointers: every ragdoll leaves in OnDisable, which runs before its destruction.
    std::vector<RagdollController*> Ragdolls;
};

StageState& S() {
    static StageState s;
    return s;
}

} // namespace

void RagdollStage::Install(DisposableGroup& lifetime) {
    lifetime.Own(World::AddFrameHook(FrameStage::BeforeAnimation, [] { RunBeforeAnimation(); }));
    lifetime.Own(World::AddFrameHook(FrameStage::AfterAnimation, [] { RunAfterAnimation(); }));
}

void RagdollStage::RunBeforeAnimation() {
    for (RagdollController* ragdoll : S().Ragdolls) {
        ragdoll->RestoreAnimatedPose();
    }
}

void RagdollStage::RunAfterAnimation() {
    for (RagdollController* ragdoll : S().Ragdolls) {
        ragdoll->ApplyPose();
    }
}

int RagdollStage::RagdollCount() {
    return static_cast<int>(S().Ragdolls.size());
}

void RagdollStage::Add(RagdollController& ragdoll) {
    if (ragdoll._stageIndex >= 0) {
        return;
    }
    auto& list = S().Ragdolls;
    ragdoll._stageIndex = static_cast<int>(list.size());
    list.push_back(&ragdoll);
}

void RagdollStage::Remove(RagdollController& ragdoll) {
    if (ragdoll._stageIndex < 0) {
        return;
    }
    auto& list = S().Ragdolls;
    const auto index = static_cast<size_t>(ragdoll._stageIndex);
    // The last entry fills the gap: removing slot 1 of 4 moves slot 3 into slot 1. When the
    // removed ragdoll is itself last, it just gets its own slot again, so -1 must be written after
    // this.
    list[index] = list.back();
    list[index]->_stageIndex = static_cast<int>(index);
    list.pop_back();
    ragdoll._stageIndex = -1;
}

} // namespace Engine::Ragdoll
