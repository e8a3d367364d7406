#pragma once
// Components live on scene objects and follow one lifecycle:
//   Awake      when the object is first active in the hierarchy ("created"), once;
//   OnEnable   after Awake, and whenever the component becomes enabled while its object is active;
//   Start      before the component's first frame, once, if it is enabled then;
//   Update / FixedUpdate / LateUpdate, only for components whose EngineCalls() ask for them;
//   OnDisable  when disabled or its object deactivated, and before destruction;
//   OnDestroy  when destroyed, if it was ever awake.
// Everything a component owns ends with it: subscriptions handed to Own(), routines, and its place
// in the engine's per-frame lists. A destroyed component is never called again.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

enum EngineCalls : unsigned {
    CallsNone = 0,
    CallsUpdate = 1u << 0,
    CallsFixedUpdate = 1u << 1,
    CallsLateUpdate = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& Owner() const { return *_owner; }
    GameObject& gameObject() const { return *_owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // The unqualified type name; log lines start with it.
    virtual const std::string& TypeName() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }
    bool IsAwake() const { return _awake; }

    // Ends `subscription` when this component is destroyed.
    void Own(Subscription&& subscription) { _owned.Own(std::move(subscription)); }

    // Starts a routine owned by this component: it runs at once up to its first wait, and stops
    // when the component is destroyed or its object deactivated. Refused (invalid handle, warning)
    // while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Which of the engine's own per-frame calls this component takes.
    virtual unsigned Calls() const { return CallsNone; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;        // between OnEnable and OnDisable
    bool _hasRoutines = false; // started one since its routines were last all stopped
    unsigned _liveCalls = 0;   // the per-frame lists it joined when enabled
    DisposableGroup _owned;
};

// The destroy notifier other components keep to bind subscriptions to this object's lifetime.
class DestroyNotifier : public Component {};

} // namespace Engine
