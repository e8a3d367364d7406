// Trigger and contact events: after each step the touching pairs are compared with the last step's.
#include "engine/physics/WorldImpl.h"

#include <algorithm>

namespace Engine::Physics {

namespace {

// Orders pairs by A, then B, comparing the slot index before the generation. Generations count, so
// a collider that reuses a freed slot makes a different pair. The sort in GatherPairs and the
// merge in EmitEvents must use this same order.
bool PairLess(const TouchingPair& a, const TouchingPair& b) {
    if (a.A.Index != b.A.Index) {
        return a.A.Index < b.A.Index;
    }
    if (a.A.Generation != b.A.Generation) {
        return a.A.Generation < b.A.Generation;
    }
    if (a.B.Index != b.B.Index) {
        return a.B.Index < b.B.Index;
    }
    return a.B.Generation < b.B.Generation;
}

bool SamePair(const TouchingPair& a, const TouchingPair& b) {
    return a.A == b.A && a.B == b.B;
}

} // namespace

// Rebuilds CurrentPairs from Bullet's contact manifolds. A manifold gives at most one pair, taken
// from its first touching point whose two colliders are both alive.
void PhysicsWorld::Impl::GatherPairs() {
    CurrentPairs.clear();
    const int manifolds = Dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *Dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* object0 = manifold.getBody0();
        const btCollisionObject* object1 = manifold.getBody1();
        const bool trigger0 = !object0->hasContactResponse();
        const bool trigger1 = !object1->hasContactResponse();
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // Bullet also keeps points for shapes that are merely close; a positive distance is a
            // gap, while exactly 0 counts as touching.
            if (point.getDistance() > 0.0f) {
                continue;
            }
            const std::uint32_t collider0 = ColliderOf(object0, point.m_index0);
            const std::uint32_t collider1 = ColliderOf(object1, point.m_index1);
            if (collider0 == NoSlotIndex || collider1 == NoSlotIndex || !Colliders.IsAlive(collider0) ||
                !Colliders.IsAlive(collider1)) {
                continue;
            }
            TouchingPair pair;
            pair.IsTrigger = trigger0 || trigger1;
            // A is the trigger of a trigger pair, else the lower index; the normal points towards A.
            bool swap = trigger1 || (!trigger0 && collider1 < collider0);
            pair.A = Colliders.HandleOf(swap ? collider1 : collider0);
            pair.B = Colliders.HandleOf(swap ? collider0 : collider1);
            pair.Point = ToGlm(point.getPositionWorldOnB());
            // Bullet's normal points from object 1 towards object 0, so it changes sign when the
            // two are swapped. Solid colliders 7 and 3, in that order, become A = 3 and B = 7 with
            // the normal negated.
            pair.Normal = ToGlm(swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
            CurrentPairs.push_back(pair);
            break;
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first. Several
    // manifolds can yield the same pair; one contact of them survives.
    std::sort(CurrentPairs.begin(), CurrentPairs.end(), PairLess);
    CurrentPairs.erase(std::unique(CurrentPairs.begin(), CurrentPairs.end(), SamePair), CurrentPairs.end());
}

// Turns the difference between two steps into events, so it needs CurrentPairs already gathered
// and sorted. A pair found in both lists has merely gone on touching and produces nothing.
void PhysicsWorld::Impl::EmitEvents() {
    TriggerEvents.clear();
    ContactEvents.clear();
    auto userOf = [this](ColliderHandle handle) { return Colliders.At(handle.Index).User; };
    auto began = [&](const TouchingPair& pair) {
        if (pair.IsTrigger) {
            TriggerEvents.push_back({TriggerPhase::Enter, pair.A, pair.B, userOf(pair.A), userOf(pair.B)});
        } else {
            ContactEvents.push_back(
                {pair.A, pair.B, userOf(pair.A), userOf(pair.B), pair.Point, pair.Normal});
        }
    };
    // A solid pair that separates is dropped silently; exits are reported for triggers alone.
    auto ended = [&](const TouchingPair& pair) {
        if (pair.IsTrigger) {
            TriggerEvents.push_back({TriggerPhase::Exit, pair.A, pair.B, userOf(pair.A), userOf(pair.B)});
        }
    };
    // Both lists are sorted: one merge walk finds the new and the ended pairs.
    std::size_t i = 0;
    std::size_t j = 0;
    // With previous (1,2), (3,4) and current (3,4), (5,6), the walk ends (1,2), steps past (3,4)
    // in both lists and begins (5,6).
    while (i < CurrentPairs.size() || j < PreviousPairs.size()) {
        if (j == PreviousPairs.size() ||
            (i < CurrentPairs.size() && PairLess(CurrentPairs[i], PreviousPairs[j]))) {
            began(CurrentPairs[i++]);
        } else if (i == CurrentPairs.size() || PairLess(PreviousPairs[j], CurrentPairs[i])) {
            ended(PreviousPairs[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // This step's pairs become the baseline for the next call. The old baseline lands in
    // CurrentPairs, where GatherPairs clears it before refilling.
    std::swap(CurrentPairs, PreviousPairs);
}

} // namespace Engine::Physics
