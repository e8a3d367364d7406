#pragma once
// The two frame points every enabled ragdoll needs: just before the animation stage (the animated
// local poses go back on the bones) and just after it (the new animated pose is recorded and the
// shown pose written). Each ragdoll only touches its own bones and bodies, so their order is free.
namespace Engine::Ragdoll {

class RagdollController;

class RagdollStage {
public:
    // Hooks both points unless they are hooked; after World::Reset() the next call hooks them
    // again. The after-animation hook is added behind the animation stage's own.
    static void EnsureInstalled();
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
