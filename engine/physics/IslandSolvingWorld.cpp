/*
 * Solves a physics step's contacts and joints island by island, an island being a group of bodies
 * linked by contacts or joints. solveConstraints sorts the world's joints by island tag and hands
 * them to the Batcher, which Bullet's island manager then calls back for the islands it builds.
 * The callback finds an island's joints by binary search and either solves them at once or gathers
 * them into a batch. Island tags must already be current when solveConstraints runs, because both
 * the sort and the search read them.
 */
#include "engine/physics/IslandSolvingWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>

namespace Engine::Physics {

namespace {

// The island a joint belongs to: its first body's, or the second's when the first is static.
int IslandOf(const btTypedConstraint* joint) {
    // Bullet gives static and kinematic bodies a negative tag, so a joint between two of them
    // sorts ahead of the real islands and no island's search finds it.
    const int a = joint->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : joint->getRigidBodyB().getIslandTag();
}

// Must order by the same key as the searches in processIsland, or they would miss joints.
struct ByIsland {
    bool operator()(const btTypedConstraint* lhs, const btTypedConstraint* rhs) const {
        return IslandOf(lhs) < IslandOf(rhs);
    }
};

} // namespace

// Gathers islands until a batch is big enough for the solver, as Bullet's own callback does.
struct IslandSolvingWorld::Batcher final : btSimulationIslandManager::IslandCallback {
    btContactSolverInfo* Info = nullptr;
    btConstraintSolver* Solver = nullptr;
    btDispatcher* Dispatcher = nullptr;
    btIDebugDraw* DebugDraw = nullptr;
    btTypedConstraint** Sorted = nullptr;
    int SortedCount = 0;
    btAlignedObjectArray<btCollisionObject*> Bodies;
    btAlignedObjectArray<btPersistentManifold*> Manifolds;
    btAlignedObjectArray<btTypedConstraint*> Joints;

    void Setup(btContactSolverInfo& info, btTypedConstraint** sorted, int count, btIDebugDraw* debugDraw) {
        Info = &info;
        Sorted = sorted;
        SortedCount = count;
        DebugDraw = debugDraw;
        Bodies.resize(0);
        Manifolds.resize(0);
        Joints.resize(0);
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {
            // Islands not split: everything goes to the solver at once.
            Solver->solveGroup(bodies, numBodies, manifolds, numManifolds, Sorted, SortedCount, *Info,
                               DebugDraw, Dispatcher);
            return;
        }
        btTypedConstraint** end = Sorted + SortedCount;
        // With sorted tags 0, 0, 3, 3, 3, 7 and island 3, first is index 2 and last is index 5,
        // giving three joints. An island without joints gives first == last.
        btTypedConstraint** first = std::lower_bound(
            Sorted, end, islandId, [](const btTypedConstraint* j, int id) { return IslandOf(j) < id; });
        btTypedConstraint** last = std::upper_bound(
            first, end, islandId, [](int id, const btTypedConstraint* j) { return id < IslandOf(j); });
        const int numJoints = static_cast<int>(last - first);
        if (Info->m_minimumSolverBatchSize <= 1) {
            Solver->solveGroup(bodies, numBodies, manifolds, numManifolds, numJoints > 0 ? first : nullptr,
                               numJoints, *Info, DebugDraw, Dispatcher);
            return;
        }
        // The pointers are copied because the island manager reuses its body array for the next
        // island.
        for (int i = 0; i < numBodies; ++i) {
            Bodies.push_back(bodies[i]);
        }
        for (int i = 0; i < numManifolds; ++i) {
            Manifolds.push_back(manifolds[i]);
        }
        for (int i = 0; i < numJoints; ++i) {
            Joints.push_back(first[i]);
        }
        // Bodies don't count towards the size: with a minimum of 128, 100 manifolds and 28 joints
        // still wait, and one more triggers the solve.
        if (Joints.size() + Manifolds.size() > Info->m_minimumSolverBatchSize) {
            SolveBatch();
        }
    }

    void SolveBatch() {
        Solver->solveGroup(Bodies.size() > 0 ? &Bodies[0] : nullptr, Bodies.size(),
                           Manifolds.size() > 0 ? &Manifolds[0] : nullptr, Manifolds.size(),
                           Joints.size() > 0 ? &Joints[0] : nullptr, Joints.size(), *Info, DebugDraw,
                           Dispatcher);
        Bodies.resize(0);
        Manifolds.resize(0);
        Joints.resize(0);
    }
};

IslandSolvingWorld::IslandSolvingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      _batcher(std::make_unique<Batcher>()) {
    _batcher->Dispatcher = dispatcher;
}

// Defined here, where Batcher is complete, as unique_ptr needs to delete it.
IslandSolvingWorld::~IslandSolvingWorld() = default;

void IslandSolvingWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) {
        m_sortedConstraints[i] = m_constraints[i];
    }
    // Bullet's own sort, so joints within an island keep the order its solver would see.
    m_sortedConstraints.quickSort(ByIsland());
    btTypedConstraint** sorted = m_sortedConstraints.size() > 0 ? &m_sortedConstraints[0] : nullptr;

    // Set on each solve, since setConstraintSolver can replace the solver after construction.
    _batcher->Solver = m_constraintSolver;
    _batcher->Setup(solverInfo, sorted, m_sortedConstraints.size(), getDebugDrawer());
    m_constraintSolver->prepareSolve(getCollisionWorld()->getNumCollisionObjects(),
                                     getCollisionWorld()->getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getCollisionWorld()->getDispatcher(), getCollisionWorld(),
                                            _batcher.get());
    // Flushes islands still waiting below the batch size; without this they would go unsolved this
    // step.
    _batcher->SolveBatch();
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

} // namespace Engine::Physics
