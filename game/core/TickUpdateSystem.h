#pragma once
// Calls elements at their own tick rate instead of every frame. Each interval gets a random
// jitter in [DistributionMinRange, DistributionMaxRange] so that equal rates spread over frames.
// Registration is buffered as in UpdateSystem; members run in registration order.
#include "game/core/Updatables.h"

namespace UpdateSys {

class TickUpdateSystem {
public:
    static constexpr float DistributionMinRange = -0.02f;
    static constexpr float DistributionMaxRange = 0.02f;

    static void StartTickUpdate(ITickUpdatable* element);
    static void StopTickUpdate(ITickUpdatable* element);

    // Starts the per-frame tick routine. Runs once; later calls do nothing.
    static void Init();
    static bool IsInitialized();
    // One pass with the frame's delta (UpdateSystem::TimeScale is not applied).
    static void RunPass(float frameDelta);
    static int Count();
    static void Reset();

private:
    friend class IAnyUpdatable;
    static void Forget(IAnyUpdatable* element);
};

} // namespace UpdateSys
