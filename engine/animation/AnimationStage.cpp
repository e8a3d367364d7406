#include "engine/animation/AnimationStage.h"

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"

#include <set>
#include <string>
#include <vector>

namespace Engine::Animation {
namespace {

// Room for a busy frame; the lists only grow (once) if a frame needs more.
constexpr size_t EventCapacity = 256;
constexpr size_t ReceiverCapacity = 16;

struct PendingEvent {
    Weak<Animator> Source;
    FiredEvent Event;
};

struct Receiver {
    Weak<Component> Owner;
    IAnimationEventReceiver* Target = nullptr; // valid while Owner is alive: the same object
};

struct StageState {
    // Raw pointers, because every entry leaves in OnDisable, which runs before any destruction.
    std::vector<Animator*> Animators;
    std::vector<PendingEvent> Pending;
    std::vector<IAnimationEventReceiver*> Found;
    std::vector<Receiver> Receivers;
    std::set<std::string, std::less<>> Unhandled; // function names warned about
};

StageState& S() {
    static StageState s;
    return s;
}

bool StillDelivering(const Animator* source) {
    return source != nullptr && source->IsActiveAndEnabled() && !source->IsDestroying() &&
           !source->Owner().IsDestroying();
}

void Deliver(Animator& source, const FiredEvent& event) {
    StageState& s = S();
    // Snapshot the receivers: a handler may add or destroy components of this object.
    s.Found.clear();
    source.Owner().GetComponents(s.Found);
    s.Receivers.clear();
    for (IAnimationEventReceiver* r : s.Found) {
        s.Receivers.push_back({Weak<Component>(dynamic_cast<Component*>(r)), r});
    }
    bool handled = false;
    for (const Receiver& r : s.Receivers) {
        Component* owner = r.Owner.Get();
        if (owner == nullptr || owner->IsDestroying()) {
            continue;
        }
        try {
            handled = r.Target->OnAnimationEvent(event.Function, event) || handled;
        } catch (...) {
            const CaughtError e = DescribeCurrentException();
            // The receiver may be gone by now, so the line names the animator's object.
            Log::Error("Animator on \"{}\": handler of animation event \"{}\" failed:: {} Stack: {}",
                       source.ObjectPath(), event.Function, e.Message, e.Stack);
            handled = true;
        }
    }
    if (!handled && !s.Unhandled.contains(event.Function)) {
        s.Unhandled.emplace(event.Function);
        Log::Warning("Animator on \"{}\": no component takes the animation event \"{}\" (clip \"{}\")",
                     source.ObjectPath(), event.Function, event.Clip);
    }
}

} // namespace

void AnimationStage::Install(DisposableGroup& lifetime) {
    StageState& s = S();
    s.Pending.clear();
    s.Unhandled.clear();
    lifetime.Own(World::AddFrameHook(FrameStage::Animation, [] { AnimationStage::Run(Time::DeltaTime()); }));
}

void AnimationStage::Run(float dt) {
    StageState& s = S();
    if (s.Pending.capacity() < EventCapacity) {
        s.Pending.reserve(EventCapacity);
        s.Found.reserve(ReceiverCapacity);
        s.Receivers.reserve(ReceiverCapacity);
    }
    // No game code runs in this loop, so the list holds still.
    for (Animator* a : s.Animators) {
        AnimatorRuntime& animator = a->StageUpdate(dt);
        for (const FiredEvent& e : animator.Events()) {
            s.Pending.push_back({Weak<Animator>(a), e});
        }
        animator.ClearEvents();
    }
    // The views in each event point into clips the asset cache keeps, so they outlive an animator
    // that a handler destroys.
    for (size_t i = 0; i < s.Pending.size(); ++i) {
        Animator* source = s.Pending[i].Source.Get();
        if (StillDelivering(source)) {
            Deliver(*source, s.Pending[i].Event);
        }
    }
    s.Pending.clear();
}

int AnimationStage::AnimatorCount() {
    return static_cast<int>(S().Animators.size());
}

void AnimationStage::Add(Animator& animator) {
    if (animator._stageIndex >= 0) {
        return;
    }
    auto& list = S().Animators;
    animator._stageIndex = static_cast<int>(list.size());
    list.push_back(&animator);
}

void AnimationStage::Remove(Animator& animator) {
    if (animator._stageIndex < 0) {
        return;
    }
    auto& list = S().Animators;
    const auto index = static_cast<size_t>(animator._stageIndex);
    list[index] = list.back();
    list[index]->_stageIndex = static_cast<int>(index);
    list.pop_back();
    animator._stageIndex = -1;
}

} // namespace Engine::Animation
