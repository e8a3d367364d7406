#pragma once
// The frame loop and the component lifecycle behind it.
//
// One frame: pending Starts -> fixed steps (FixedUpdate calls, the fixed phase, the physics
// stage, fixed-step routines) -> pending Starts -> Update calls -> the update phase (update
// system) -> routines -> LateUpdate calls -> the late phase -> tween, animation and render
// stages -> end-of-frame routines -> deferred destroys and scene operations.
//
// Components whose Calls() ask for engine calls are called in the order they became enabled; one
// enabled during a pass is first called in the next pass; one disabled or destroyed is not called
// again.
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace Engine {

// Where engine modules hook into the frame.
enum class FrameStage { PhysicsStep, Tweens, Animation, Render, EndOfFrame, Count };

class World {
public:
    // Runs one frame with this unscaled delta (capped by Time::MaximumDeltaTime).
    static void Step(float unscaledDelta);
    // Hooks run in registration order within a stage.
    static int AddFrameHook(FrameStage stage, std::function<void()> hook);
    static void RemoveFrameHook(int id);

    static int PendingDestroyCount();
    // Destroys everything, forgets hooks, routines and time; for tests and restarts.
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
