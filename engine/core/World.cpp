/*
 * Drives components through their life and runs the frame that calls them. Enable files a
 * component in the call lists it asks for and queues its Start, Step walks those lists between the
 * engine stages, and Disable takes it out again. Destroy requests made during a frame wait in a
 * queue that Step drains at its end, where teardown disables first, then runs OnDestroy, then
 * frees. All of this shares one State without locks, so it has to stay on one thread.
 */
#include "engine/core/World.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/IdentitySet.h"
#include "engine/core/Log.h"
#include "engine/core/Phases.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"

#include <array>
#include <cassert>
#include <memory>
#include <vector>

namespace Engine {
namespace {

struct HookSlot : detail::SlotBase {
    std::function<void()> Fn;
};

struct State {
    // The call lists hold plain pointers, so a component must leave them through Disable before it
    // is freed; DestroyComponentNow sees to that.
    IdentitySet<Component, Component*> Updates;
    IdentitySet<Component, Component*> Fixed;
    IdentitySet<Component, Component*> Late;
    std::vector<Weak<Component>> PendingStart;
    std::vector<Weak<Component>> StartScratch;
    // The id travels with the pointer because the object may be freed before its turn, and only
    // the id can then be checked.
    std::vector<std::pair<ObjectId, Object*>> DestroyQueue;
    std::array<std::shared_ptr<HookSlot>, FrameStageCount> Hooks;
    double Accumulator = 0.0;
};

State& S() {
    static State s;
    return s;
}

// An exception ends only this one callback: it is logged, the component stays enabled, and the
// rest of the frame goes on.
template <typename F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (...) {
        const CaughtError e = DescribeCurrentException();
        Log::Error("{}:: ({}) [{}] Unhandled ex:: {} Stack: {}", c.TypeName(), c.Name(), hook, e.Message,
                   e.Stack);
    }
}

template <typename F>
void RunList(IdentitySet<Component, Component*>& list, const char* hook, F&& call) {
    list.Compact();
    const std::size_t count = list.Size(); // enabled during this pass: first call next pass
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = list.At(i);
        // A null key marks an entry removed since Compact, such as a component disabled by an
        // earlier one in this pass.
        if (entry.K == nullptr) {
            continue;
        }
        Guarded(*entry.V, hook, [&] { call(*entry.V); });
    }
}

void RunStage(FrameStage stage) {
    std::shared_ptr<HookSlot>& slot = S().Hooks[static_cast<std::size_t>(stage)];
    if (slot && !slot->Active) {
        slot.reset(); // an ended hook lets go of what it captured
    }
    // A copy: the hook may end itself and a replacement take the stage while it runs.
    const std::shared_ptr<HookSlot> hook = slot;
    if (hook) {
        hook->Fn();
    }
}

// Parents come before their descendants: A with children B and C, and D under B, gives A, B, D, C.
// DestroyObjectNow relies on this when it frees in reverse.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) {
        CollectSubtree(child->Owner(), out);
    }
}

} // namespace

void World::Awake(Component& c) {
    // Set before the callback, so a component whose Awake throws still gets its OnDestroy.
    c._awake = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
}

void World::Enable(Component& c) {
    if (c._live || c.IsDestroying()) {
        return;
    }
    c._live = true;
    const unsigned calls = c.Calls();
    // Remembered because Calls() could answer differently later; Disable must undo exactly the
    // lists joined here.
    c._liveCalls = calls;
    if (calls & CallsUpdate) {
        S().Updates.Add(&c, &c);
    }
    if (calls & CallsFixedUpdate) {
        S().Fixed.Add(&c, &c);
    }
    if (calls & CallsLateUpdate) {
        S().Late.Add(&c, &c);
    }
    // A component switched off and on before its Start ran is still queued, so the flag prevents a
    // second entry.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        S().PendingStart.emplace_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::Disable(Component& c) {
    if (!c._live) {
        return;
    }
    c._live = false;
    // Only the lists it joined: a pool's return disables its element on every use.
    if (c._liveCalls & CallsUpdate) {
        S().Updates.Remove(&c);
    }
    if (c._liveCalls & CallsFixedUpdate) {
        S().Fixed.Remove(&c);
    }
    if (c._liveCalls & CallsLateUpdate) {
        S().Late.Remove(&c);
    }
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::QueueDestroy(Object* object) {
    if (object->_destroying) {
        return;
    }
    object->MarkDestroying();
    S().DestroyQueue.emplace_back(object->Id(), object);
}

void World::DestroyNow(Object* object) {
    // Stops a callback that destroys its own object during teardown from starting the teardown
    // again.
    if (object->_tearingDown) {
        return;
    }
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*o, true);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c, true);
    }
}

// OnDisable comes before OnDestroy, and owned things are disposed after it, so OnDestroy can still
// use them. With `detach` the component is freed on return and `c` must not be touched;
// DestroyObjectNow passes false because it is walking the same list.
void World::DestroyComponentNow(Component& c, bool detach) {
    c._tearingDown = true;
    c.MarkDestroying();
    Disable(c);
    if (c._awake) {
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    c._owned.Dispose();
    c.StopAllRoutines();
    if (detach) {
        auto& list = c._owner->_components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &c) {
                // Moved out first, so the component's destructor runs when the owner's list no
                // longer contains it.
                std::unique_ptr<Component> holder = std::move(*it);
                list.erase(it);
                break; // holder frees the component here
            }
        }
    }
}

void World::DestroyObjectNow(GameObject& root, bool detach) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole subtree is marked before any callback runs, so a DestroyNow on one of its objects
    // from a callback returns at once.
    for (GameObject* o : subtree) {
        o->_tearingDown = true;
        o->MarkDestroying();
    }
    // Everything is disabled before anything is destroyed, so OnDestroy sees a quiet subtree.
    for (GameObject* o : subtree) {
        if (o->_activeInHierarchy) {
            o->_activeInHierarchy = false;
            o->DeactivateComponents();
        }
    }
    for (GameObject* o : subtree) {
        // The size is read again each turn because an OnDestroy may have a later sibling destroyed
        // at once, which shortens the list. Earlier entries are already tearing down and stay put,
        // so no index is skipped.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (!c._tearingDown) {
                DestroyComponentNow(c, false);
            }
        }
        o->_owned.Dispose();
    }
    // Only the root can have a parent that survives; the links inside the subtree are simply
    // cleared below.
    if (detach) {
        root._transform.DetachFromParent();
    }
    // Children first, so no parent is freed under a live child.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        // The children were deleted in earlier turns, so these pointers already dangle and must go
        // before the destructor runs.
        o->_transform._children.clear();
        o->_transform._parent = nullptr;
        Scene* scene = o->_scene;
        scene->Forget(o);
        delete o;
    }
}

void World::ProcessDestroyQueue() {
    auto& queue = S().DestroyQueue;
    // Destroy callbacks may queue more; keep going until quiet.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // Copied, since a callback that queues more can reallocate the vector. If a parent and
        // then its child are queued, the parent's turn frees both and the child's id fails the
        // check.
        const auto [id, object] = queue[i];
        if (Object::IsAlive(id)) {
            DestroyNow(object);
        }
    }
    queue.clear();
}

void World::RunStarts() {
    auto& pending = S().PendingStart;
    if (pending.empty()) {
        return;
    }
    auto& batch = S().StartScratch;
    batch.clear();
    batch.swap(pending); // Starts that enable more components queue them for the next run
    for (const Weak<Component>& weak : batch) {
        Component* c = weak.Get();
        if (c != nullptr) {
            // Cleared even when Start is skipped, so a component disabled before its turn can be
            // queued again by its next Enable.
            c->_startQueued = false;
        }
        if (c != nullptr && c->_live && !c->_started && !c->IsDestroying()) {
            // Set before the call, so a Start that throws is not tried again.
            c->_started = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
    batch.clear();
}

void World::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunStarts();

    State& s = S();
    s.Accumulator += Time::DeltaTime();
    const double fixed = static_cast<double>(Time::FixedDeltaTime()) * Time::TimeScale();
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The 1e-9 lets
    // a sum that rounding left just short still count as a full step. A time scale of zero makes
    // `fixed` zero, which would loop forever without the first test.
    while (fixed > 0.0 && s.Accumulator + 1e-9 >= fixed) {
        s.Accumulator -= fixed;
        Time::BeginFixedStep();
        RunList(s.Fixed, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        MainThreadDispatcher::Run(Phase::FixedStep);
        RunStage(FrameStage::PhysicsStep);
        RunStage(FrameStage::Navigation);
        Routines::ResumeFixedStep();
        Time::EndFixedStep();
    }

    // Picks up components enabled by the first round of Starts or during the fixed steps.
    RunStarts();
    RunList(s.Updates, "Update", [](Component& c) { c.Update(); });
    MainThreadDispatcher::Run(Phase::Update);
    Routines::ResumeFrame();
    RunList(s.Late, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    MainThreadDispatcher::Run(Phase::Late);
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::BeforeAnimation);
    RunStage(FrameStage::Animation);
    RunStage(FrameStage::AfterAnimation);
    RunStage(FrameStage::Render3D);
    RunStage(FrameStage::Canvas);
    RunStage(FrameStage::Overlay);
    Routines::ResumeEndOfFrame();
    RunStage(FrameStage::Audio);

    ProcessDestroyQueue();
    SceneManager::ProcessOperations();
    // Scene operations can queue destroys of their own; this second pass keeps them from waiting a
    // frame.
    ProcessDestroyQueue();
}

Subscription World::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    std::shared_ptr<HookSlot>& slot = S().Hooks[static_cast<std::size_t>(stage)];
    if (slot && slot->Active) {
        Log::Error("World: the {} stage has a hook already; end it before adding another",
                   FrameStageName(stage));
        assert(!"one hook per frame stage: is a service installed twice?");
        return {};
    }
    // A new slot rather than the ended one, which the old subscription was built on and a hook
    // still running may be held by.
    slot = std::make_shared<HookSlot>();
    slot->Fn = std::move(hook);
    return Subscription(slot);
}

bool World::HasFrameHook(FrameStage stage) {
    const std::shared_ptr<HookSlot>& slot = S().Hooks[static_cast<std::size_t>(stage)];
    return slot && slot->Active;
}

// Entries count until the whole queue is drained, even those whose object is already gone.
int World::PendingDestroyCount() {
    return static_cast<int>(S().DestroyQueue.size());
}

// Objects go first, while the lists and routines their teardown touches still exist; only then is
// the remaining state cleared.
void World::Reset() {
    SceneManager::Reset();
    ProcessDestroyQueue();
    Routines::Reset();
    State& s = S();
    s.Updates.Clear();
    s.Fixed.Clear();
    s.Late.Clear();
    s.PendingStart.clear();
    s.DestroyQueue.clear();
    s.Accumulator = 0.0;
    Time::Reset();
}

} // namespace Engine
