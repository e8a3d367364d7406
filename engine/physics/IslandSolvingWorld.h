#pragma once
// Internal to engine_physics: Bullet's dynamics world with a cheaper hand-over of each island's
// joints to the solver.
#include <btBulletDynamicsCommon.h>
#include <memory>

namespace Engine::Physics {

// Bullet's own island callback scans every joint of the world to find one island's joints, and
// scans to the end again to count them: with a hundred ragdolls that is a hundred thousand checks a
// step. The joints are sorted by island, so each island's range is found by a binary search here.
// What reaches the solver, and in which batches, is what Bullet's callback hands over.
class IslandSolvingWorld final : public btDiscreteDynamicsWorld {
public:
    IslandSolvingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* configuration);
    ~IslandSolvingWorld() override;

    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    struct Batcher;
    std::unique_ptr<Batcher> _batcher;
};

} // namespace Engine::Physics
