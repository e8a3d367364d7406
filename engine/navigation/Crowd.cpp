/*
 * Pairs each agent's slot, which holds its settings, destination and facing, with an entry in a
 * Detour crowd. Join creates that entry and Leave removes it, while the slot lives on, so an agent
 * can be disabled or warped without losing its destination. Update steps Detour first, then copies
 * positions back, halts agents that have arrived and turns the moving ones. Setters change the
 * slot's definition and then pass the derived parameters to Detour if the agent is in the crowd.
 */
#include "engine/navigation/Crowd.h"

#include "engine/core/Log.h"
#include "engine/core/SlotPool.h"
#include "engine/navigation/NavMeshImpl.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine::Navigation {

namespace {

// How far around a requested point the mesh is searched (half sizes).
constexpr float SearchExtents[3] = {2.0f, 4.0f, 2.0f};
// Where an agent joins with no mesh that near (a ragdoll thrown clear of the mesh got up there),
// the wider search that puts it back on the nearest walkable point: off the mesh it could never
// move again, and a fight waiting for it would never end.
constexpr float RecoveryExtents[3] = {64.0f, 16.0f, 64.0f};
// An agent with no stopping distance counts as arrived this close to its destination.
constexpr float ArrivalEpsilon = 0.05f;
// Below this horizontal speed an agent keeps its facing.
constexpr float TurnSpeedThreshold = 0.05f;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// The slot outlasts the Detour entry: CrowdIndex is -1 while the agent is outside the crowd, and
// Position then holds its last known place. Def keeps the values as asked for, and ParamsOf limits
// them on the way to Detour. Stopped is set by Stop and also by arrival, and leaves Destination in
// place.
struct AgentSlot {
    AgentDef Def;
    int CrowdIndex = -1;
    glm::vec3 Position{0.0f};
    float Yaw = 0.0f;
    bool HasDestination = false;
    glm::vec3 Destination{0.0f};
    bool Stopped = false;
};

glm::vec3 ToGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

// Brings an angle into the range from -pi up to pi, so that a difference of two yaws is the
// shorter turn. For 270 degrees: 270 + 180 = 450, modulo 360 is 90, minus 180 gives -90. fmod
// keeps the sign of its input, hence the correction for negative results.
float WrapAngle(float a) {
    const float twoPi = glm::two_pi<float>();
    a = std::fmod(a + glm::pi<float>(), twoPi);
    if (a < 0.0f) {
        a += twoPi;
    }
    return a - glm::pi<float>();
}

} // namespace

struct Crowd::Impl {
    NavMesh& Mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> Detour;
    SlotPool<AgentSlot, AgentHandle> Agents;
    float MaxAgentRadius;

    Impl(NavMesh& mesh, float maxRadius) : Mesh(mesh), MaxAgentRadius(maxRadius) {}

    AgentSlot* Find(AgentHandle h) { return Agents.Get(h); }

    // Derives Detour's parameters from a definition. The radius is held to the maximum the crowd
    // was set up with, which must itself be at least 0.01 for the clamp to be valid. Both ranges
    // grow with the radius: at 0.5 an agent looks 6 units around for neighbours and 15 units along
    // for path shortcuts.
    dtCrowdAgentParams ParamsOf(const AgentDef& def) const {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(def.Radius, 0.01f, MaxAgentRadius);
        p.height = std::max(def.Height, 0.01f);
        p.maxAcceleration = std::max(def.Acceleration, 0.0f);
        p.maxSpeed = std::max(def.Speed, 0.0f);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 3;
        p.separationWeight = 2.0f;
        return p;
    }

    const dtQueryFilter& Filter() const { return *Detour->getFilter(0); }

    // Detour reports success even when the search box holds no polygon and leaves the reference at
    // zero, so both are tested. Filter 0 is also the one the agents walk with, since ParamsOf
    // leaves their filter type at zero.
    bool Nearest(glm::vec3 point, dtPolyRef& ref, float* nearest,
                 const float* extents = SearchExtents) const {
        const dtNavMeshQuery* query = Detour->getNavMeshQuery();
        ref = 0;
        return dtStatusSucceed(query->findNearestPoly(&point.x, extents, &Filter(), &ref, nearest)) &&
               ref != 0;
    }

    // Puts the slot into the crowd, snapped to the mesh. A full crowd leaves CrowdIndex at -1,
    // which CreateAgent checks. A destination kept from before is requested again here, which is
    // how warped and re-enabled agents walk on; a stopped agent waits for Resume.
    void Join(AgentSlot& slot) {
        float start[3] = {slot.Position.x, slot.Position.y, slot.Position.z};
        dtPolyRef ref = 0;
        if (Nearest(slot.Position, ref, start)) {
            slot.Position = ToGlm(start);
        } else if (Nearest(slot.Position, ref, start, RecoveryExtents)) {
            Log::Warning(
                "Navigation agent at ({:.1f}, {:.1f}, {:.1f}) is off the mesh: placed on its nearest "
                "point ({:.1f}, {:.1f}, {:.1f})",
                slot.Position.x, slot.Position.y, slot.Position.z, start[0], start[1], start[2]);
            slot.Position = ToGlm(start);
        }
        const dtCrowdAgentParams params = ParamsOf(slot.Def);
        slot.CrowdIndex = Detour->addAgent(start, &params);
        if (slot.CrowdIndex >= 0 && slot.HasDestination && !slot.Stopped) {
            RequestTarget(slot);
        }
    }

    void Leave(AgentSlot& slot) {
        if (slot.CrowdIndex >= 0) {
            // Read before removal, because the Detour entry is no longer the agent's afterwards;
            // the next Join starts from this point.
            slot.Position = ToGlm(Detour->getAgent(slot.CrowdIndex)->npos);
            Detour->removeAgent(slot.CrowdIndex);
            slot.CrowdIndex = -1;
        }
    }

    bool RequestTarget(AgentSlot& slot) {
        dtPolyRef ref = 0;
        float nearest[3];
        // The stored destination is already a mesh point; the search recovers its polygon, which
        // the slot doesn't keep.
        if (!Nearest(slot.Destination, ref, nearest)) {
            return false;
        }
        return Detour->requestMoveTarget(slot.CrowdIndex, ref, nearest);
    }

    // Stops the agent on the spot. Dropping the target alone would let it slow down at its
    // acceleration and slide past the arrival point, so the actual, desired and adjusted
    // velocities are cleared too.
    void Halt(const AgentSlot& slot) {
        Detour->resetMoveTarget(slot.CrowdIndex);
        dtCrowdAgent* agent = Detour->getEditableAgent(slot.CrowdIndex);
        dtVset(agent->vel, 0, 0, 0);
        dtVset(agent->dvel, 0, 0, 0);
        dtVset(agent->nvel, 0, 0, 0);
    }

    // Measures the way still to go, in three dimensions. Until Detour has a valid path with
    // corners, the straight distance stands in for it. With corners at (3,0,0) and (3,0,4), the
    // second being the path's end, an agent at the origin has 3 + 4 = 7 left.
    float Remaining(const AgentSlot& slot) const {
        if (!slot.HasDestination) {
            return 0.0f;
        }
        if (slot.CrowdIndex < 0) {
            return glm::distance(slot.Position, slot.Destination);
        }
        const dtCrowdAgent* agent = Detour->getAgent(slot.CrowdIndex);
        if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->ncorners == 0) {
            return glm::distance(ToGlm(agent->npos), slot.Destination);
        }
        // Along the corners the corridor shows, then straight on to the destination.
        float total = 0.0f;
        glm::vec3 from = ToGlm(agent->npos);
        for (int i = 0; i < agent->ncorners; ++i) {
            const glm::vec3 corner = ToGlm(&agent->cornerVerts[i * 3]);
            total += glm::distance(from, corner);
            from = corner;
        }
        // Detour lists just the next few corners, so on a longer path the last one is not yet the
        // end, and the rest is taken as a straight line.
        if ((agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
            total += glm::distance(from, ToGlm(agent->targetPos));
        }
        return total;
    }
};

// At least one agent is allowed for even if fewer are asked for, and the slot pool is reserved to
// the same size as the crowd.
Crowd::Crowd(NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : _impl(std::make_unique<Impl>(mesh, maxAgentRadius)) {
    _impl->Detour.reset(dtAllocCrowd());
    if (!_impl->Detour->init(std::max(maxAgents, 1), maxAgentRadius, mesh.Internals().Mesh.get())) {
        Log::Error("Navigation crowd could not be set up for {} agents", maxAgents);
    }
    _impl->Agents.Reserve(static_cast<std::size_t>(std::max(maxAgents, 1)));
}

Crowd::~Crowd() = default;

// A disabled agent gets a slot but takes no place in the Detour crowd until it is enabled. If an
// enabled one finds no place, its slot is given back so the pool holds no half-made agent.
AgentHandle Crowd::CreateAgent(const AgentDef& def) {
    Impl& impl = *_impl;
    const AgentHandle handle = impl.Agents.Emplace();
    AgentSlot& slot = impl.Agents.At(handle.Index);
    slot.Def = def;
    slot.Position = def.Position;
    if (def.Enabled) {
        impl.Join(slot);
        if (slot.CrowdIndex < 0) {
            Log::Error("Navigation agent not created: the crowd is full");
            impl.Agents.Remove(handle);
            return {};
        }
    }
    return handle;
}

void Crowd::DestroyAgent(AgentHandle agent) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr) {
        return;
    }
    _impl->Leave(*slot);
    _impl->Agents.Remove(agent);
}

bool Crowd::IsValid(AgentHandle agent) const {
    return _impl->Find(agent) != nullptr;
}
int Crowd::AgentCount() const {
    return _impl->Agents.Count();
}

// Advances the crowd by dt seconds; a zero, negative or NaN step changes nothing.
void Crowd::Update(float dt) {
    Impl& impl = *_impl;
    if (!(dt > 0.0f)) {
        return;
    }
    impl.Detour->update(dt, nullptr);
    impl.Agents.ForEach([&](AgentHandle, AgentSlot& slot) {
        if (slot.CrowdIndex < 0) {
            return;
        }
        const dtCrowdAgent* agent = impl.Detour->getAgent(slot.CrowdIndex);
        slot.Position = ToGlm(agent->npos);
        // Arrival needs the position Detour has just produced. It sets Stopped, so the halt
        // happens once, and HasPath stays true until ResetPath.
        if (slot.HasDestination && !slot.Stopped &&
            impl.Remaining(slot) <= std::max(slot.Def.StoppingDistance, ArrivalEpsilon)) {
            impl.Halt(slot);
            slot.Stopped = true;
        }
        // Halt has zeroed the velocity of an agent that arrived in this step, so that agent keeps
        // its facing.
        const glm::vec2 flat(agent->vel[0], agent->vel[2]);
        if (glm::length(flat) > TurnSpeedThreshold) {
            // Yaw 0 faces +Z, and motion along +X wants 90 degrees, which matches the rotation
            // about +Y that Rotation builds.
            const float wanted = std::atan2(flat.x, flat.y);
            const float step = glm::radians(std::max(slot.Def.AngularSpeedDegrees, 0.0f)) * dt;
            // From yaw 170 to a wanted -170 the raw difference is -340, wrapped to 20, so the
            // agent turns through 180 instead of all the way back. At 120 degrees per second and
            // dt 0.1 it turns 12 of those.
            const float delta = WrapAngle(wanted - slot.Yaw);
            slot.Yaw = WrapAngle(slot.Yaw + std::clamp(delta, -step, step));
        }
    });
}

bool Crowd::SetDestination(AgentHandle agent, glm::vec3 destination) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr || slot->CrowdIndex < 0) {
        return false;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    // Searched before the slot is touched, so a point too far from the mesh leaves the current
    // destination and path as they were.
    if (!_impl->Nearest(destination, ref, nearest)) {
        return false;
    }
    slot->HasDestination = true;
    slot->Destination = ToGlm(nearest);
    slot->Stopped = false;
    return _impl->Detour->requestMoveTarget(slot->CrowdIndex, ref, nearest);
}

// Without a destination this is the agent's own position, and for a dead handle the origin.
glm::vec3 Crowd::Destination(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr && slot->HasDestination ? slot->Destination : Position(agent);
}

// Unlike Halt, this leaves the velocity alone, so the agent brakes to rest. HasDestination stays
// set for Resume to use.
void Crowd::Stop(AgentHandle agent) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr || slot->CrowdIndex < 0 || slot->Stopped) {
        return;
    }
    slot->Stopped = true;
    // Detour has no pause: the target is dropped here and asked for again on Resume.
    _impl->Detour->resetMoveTarget(slot->CrowdIndex);
}

void Crowd::Resume(AgentHandle agent) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr || slot->CrowdIndex < 0 || !slot->Stopped) {
        return;
    }
    slot->Stopped = false;
    if (slot->HasDestination) {
        _impl->RequestTarget(*slot);
    }
}

bool Crowd::IsStopped(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr && slot->Stopped;
}

// Works on disabled agents as well, so they don't set off for the old destination when enabled
// again.
void Crowd::ResetPath(AgentHandle agent) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr) {
        return;
    }
    slot->HasDestination = false;
    if (slot->CrowdIndex >= 0) {
        _impl->Detour->resetMoveTarget(slot->CrowdIndex);
    }
}

bool Crowd::HasPath(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr && slot->HasDestination;
}

// A dead handle, like an agent without a destination, reads as 0, so zero alone doesn't prove
// arrival.
float Crowd::RemainingDistance(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr ? _impl->Remaining(*slot) : 0.0f;
}

glm::vec3 Crowd::Position(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr ? slot->Position : glm::vec3(0.0f);
}

glm::quat Crowd::Rotation(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return glm::angleAxis(slot != nullptr ? slot->Yaw : 0.0f, glm::vec3(0, 1, 0));
}

void Crowd::Warp(AgentHandle agent, glm::vec3 position) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr) {
        return;
    }
    const bool inCrowd = slot->CrowdIndex >= 0;
    // Leave overwrites the slot's position with Detour's, so the new one has to be assigned after
    // it. An agent outside the crowd just stores the point and is snapped to the mesh when it
    // joins.
    _impl->Leave(*slot);
    slot->Position = position;
    if (inCrowd) {
        _impl->Join(*slot);
    }
}

glm::vec3 Crowd::Velocity(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr || slot->CrowdIndex < 0) {
        return glm::vec3(0.0f);
    }
    return ToGlm(_impl->Detour->getAgent(slot->CrowdIndex)->vel);
}

// Detour steers the actual velocity towards the adjusted one, which comes from the desired one.
// Setting all three keeps the next step from braking back to older values.
void Crowd::SetVelocity(AgentHandle agent, glm::vec3 velocity) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr || slot->CrowdIndex < 0) {
        return;
    }
    dtCrowdAgent* a = _impl->Detour->getEditableAgent(slot->CrowdIndex);
    dtVset(a->vel, velocity.x, velocity.y, velocity.z);
    dtVset(a->nvel, velocity.x, velocity.y, velocity.z);
    dtVset(a->dvel, velocity.x, velocity.y, velocity.z);
}

// Asking for the state already set returns early, which keeps an agent from joining the crowd
// twice.
void Crowd::SetEnabled(AgentHandle agent, bool enabled) {
    AgentSlot* slot = _impl->Find(agent);
    if (slot == nullptr || slot->Def.Enabled == enabled) {
        return;
    }
    slot->Def.Enabled = enabled;
    if (enabled) {
        _impl->Join(*slot);
    } else {
        _impl->Leave(*slot);
    }
}

bool Crowd::IsEnabled(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr && slot->Def.Enabled;
}

namespace {
// Shared path of the setters: edits the definition, then refreshes the Detour entry if there is
// one. A disabled agent picks the change up in Join. Turning speed and stopping distance are not
// Detour parameters; Update reads them from the definition.
template <typename Change>
void Reconfigure(Crowd::Impl& impl, AgentHandle agent, Change change) {
    AgentSlot* slot = impl.Find(agent);
    if (slot == nullptr) {
        return;
    }
    change(slot->Def);
    if (slot->CrowdIndex >= 0) {
        const dtCrowdAgentParams params = impl.ParamsOf(slot->Def);
        impl.Detour->updateAgentParameters(slot->CrowdIndex, &params);
    }
}
} // namespace

void Crowd::SetSpeed(AgentHandle agent, float speed) {
    Reconfigure(*_impl, agent, [speed](AgentDef& d) { d.Speed = speed; });
}
float Crowd::Speed(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr ? slot->Def.Speed : 0.0f;
}
void Crowd::SetAngularSpeed(AgentHandle agent, float degreesPerSecond) {
    Reconfigure(*_impl, agent, [degreesPerSecond](AgentDef& d) { d.AngularSpeedDegrees = degreesPerSecond; });
}
void Crowd::SetAcceleration(AgentHandle agent, float acceleration) {
    Reconfigure(*_impl, agent, [acceleration](AgentDef& d) { d.Acceleration = acceleration; });
}
void Crowd::SetStoppingDistance(AgentHandle agent, float distance) {
    Reconfigure(*_impl, agent, [distance](AgentDef& d) { d.StoppingDistance = std::max(distance, 0.0f); });
}
float Crowd::StoppingDistance(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr ? slot->Def.StoppingDistance : 0.0f;
}
void Crowd::SetRadius(AgentHandle agent, float radius) {
    Reconfigure(*_impl, agent, [radius](AgentDef& d) { d.Radius = radius; });
}
// Reports the radius as asked for: with a crowd maximum of 2, setting 5 reads back as 5 while
// Detour steers with 2.
float Crowd::Radius(AgentHandle agent) const {
    const AgentSlot* slot = _impl->Find(agent);
    return slot != nullptr ? slot->Def.Radius : 0.0f;
}
void Crowd::SetHeight(AgentHandle agent, float height) {
    Reconfigure(*_impl, agent, [height](AgentDef& d) { d.Height = height; });
}

} // namespace Engine::Navigation
