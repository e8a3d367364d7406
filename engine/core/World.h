#pragma once
// The frame loop and the component lifecycle behind it.
//
// One frame: pending Starts -> fixed steps (FixedUpdate calls, the fixed phase, the PhysicsStep and
// Navigation stages, fixed-step routines) -> pending Starts -> Update calls -> the update phase
// (update system) -> routines -> LateUpdate calls -> the late phase -> the stages from Tweens to
// Canvas -> end-of-frame routines -> the Audio stage -> deferred destroys and scene operations.
// FrameStage.h lists the stages and what runs in each.
//
// Components whose Calls() ask for engine calls are called in the order they became enabled; one
// enabled during a pass is first called in the next pass; one disabled or destroyed is not called
// again.
#include "engine/core/Component.h"
#include "engine/core/FrameStage.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <string>

namespace Engine {

class World {
public:
    // Runs one frame with this unscaled delta (capped by Time::MaximumDeltaTime).
    static void Step(float unscaledDelta);
    // Runs `hook` in its stage every frame until the subscription ends. A stage holds one hook: adding
    // a second while the first is active is a mistake (two services claiming one step), logged and
    // refused with an inactive subscription. A hook ended while its stage runs is not called again.
    static Subscription AddFrameHook(FrameStage stage, std::function<void()> hook);
    static bool HasFrameHook(FrameStage stage);

    static int PendingDestroyCount();
    // Destroys every scene and object, stops every routine and forgets time; for tests and restarts.
    // Frame hooks and endless dispatcher routines stay: they end with their owners.
    static void Reset();

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    static void Awake(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void QueueDestroy(Object* object);
    static void DestroyNow(Object* object);
    static void DestroyComponentNow(Component& c, bool detach);
    static void DestroyObjectNow(GameObject& o, bool detach);
    static void ProcessDestroyQueue();
    static void RunStarts();
};

} // namespace Engine
