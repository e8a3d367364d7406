/*
 * Supplies the rig, clips, controller and ready-made animator that the runtime tests work on.
 * MakeAnimator passes the addresses of the shared rig, controller and clips to
 * AnimatorRuntime::Create, which is why they sit in function-local statics that outlast an
 * animator local to a test. The blend time is the one thing a test chooses, and each blend time
 * gets its own controller.
 */
#pragma once
// A three-bone rig and a small enemy-like controller built in code, so that expected poses are easy
// to work out by hand. Each is made once and kept for the test run, as the asset database keeps
// loaded files.
#include "engine/animation/AnimatorRuntime.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace AnimationTest {

using namespace Engine::Animation;

// Tests address bones by their place in this list: 0 is Root, 1 is Root/Arm and 2 is Root/Leg.
// Reordering the list breaks their indices.
inline const Skeleton& SmallRig() {
    static const Skeleton rig = [] {
        auto made = Skeleton::Create("Small", {{"Root", {}},
                                               {"Root/Arm", {glm::vec3(0.0f, 1.0f, 0.0f), {}}},
                                               {"Root/Leg", {glm::vec3(0.0f, -1.0f, 0.0f), {}}}});
        // A non-fatal check, since gtest's ASSERT macros need a function returning void; on
        // failure an empty skeleton is returned instead.
        EXPECT_TRUE(made.Ok()) << made.Error();
        return made.Ok() ? std::move(made.Value()) : Skeleton();
    }();
    return rig;
}

inline glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

inline Clip MakeClip(std::string name, float duration, bool loop, std::vector<ClipTrack> tracks,
                     std::vector<ClipEvent> events = {}) {
    Clip c;
    c.Name = std::move(name);
    c.Duration = duration;
    c.Loop = loop;
    // Linear curves keep poses easy to work out: between x 0 at 0 s and x 1 at 0.5 s, the value at
    // 0.25 s is 0.5.
    c.Curve = Interpolation::Linear;
    c.Tracks = std::move(tracks);
    c.Events = std::move(events);
    return c;
}

inline ClipTrack RootPositions(std::vector<PositionKey> keys) {
    return ClipTrack{"Root", std::move(keys), {}};
}

// Idle: Root sways along x, 0 -> 1 -> 0 over a second. Run: Root held at y 2, Arm turned 90 degrees.
// Death: Root slides along z 0 -> 1 over a second, "DeathEnd" at its end. Hit: half a second.
// ShieldIdle: Root held at z 5. Steps: looping, "Left" at 0.25 and "Right" at 0.75.
inline ClipLibrary MakeSmallClips() {
    ClipLibrary lib;
    // Comparing the error text with "" instead of testing a flag makes a failure print the reason.
    const auto add = [&](Clip c) { EXPECT_EQ(lib.Add(std::move(c)).Error(), ""); };
    // The first and last keys are equal, so the loop wraps without a jump.
    add(MakeClip("Idle", 1.0f, true,
                 {RootPositions({{0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1.0f, {0, 0, 0}}})}));
    // A single key holds its value for the whole clip. Run turns the arm and Idle has no track for
    // it, which lets a test see the arm return to rest.
    add(MakeClip("Run", 1.0f, true,
                 {RootPositions({{0.0f, {0, 2, 0}}}), ClipTrack{"Root/Arm", {}, {{0.0f, AboutX(90.0f)}}}}));
    // The event sits exactly on the clip's end, the boundary the end-event tests check.
    add(MakeClip("Death", 1.0f, false, {RootPositions({{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 1}}})},
                 {{1.0f, "DeathEnd", ""}}));
    add(MakeClip("Hit", 0.5f, false, {RootPositions({{0.0f, {0, 0, -1}}})}));
    add(MakeClip("ShieldIdle", 1.0f, true, {RootPositions({{0.0f, {0, 0, 5}}})}));
    add(MakeClip("Steps", 1.0f, true, {RootPositions({{0.0f, {0, 0, 0}}})},
                 {{0.25f, "Left", ""}, {0.75f, "Right", "step"}}));
    return lib;
}

inline const ClipLibrary& SmallClips() {
    static const ClipLibrary lib = MakeSmallClips();
    return lib;
}

inline const AnimatorController& SmallController(float blend = 0.0f) {
    static std::map<float, std::unique_ptr<AnimatorController>> made; // one per blend time
    // Indexing inserts an empty pointer for a new blend time. This is a reference into the map, so
    // the assignment at the end stores the controller for later calls.
    std::unique_ptr<AnimatorController>& kept = made[blend];
    if (kept) {
        return *kept;
    }
    ControllerDef def;
    def.Name = "Small";
    def.Parameters = {{"IsMoving", ParameterType::Bool, 0.0f},
                      {"IsDead", ParameterType::Bool, 0.0f},
                      {"Hit", ParameterType::Trigger, 0.0f},
                      {"Pace", ParameterType::Float, 0.0f}};
    // State and clip names may differ: the state "Walk" plays the clip "Steps".
    def.States = {{"Idle", "Idle", 1.0f},
                  {"Run", "Run", 1.0f},
                  {"Death", "Death", 1.0f},
                  {"Hit", "Hit", 1.0f},
                  {"Walk", "Steps", 1.0f}};
    def.DefaultState = "Idle";
    const auto when = [](std::string p, ConditionMode m, float threshold = 0.0f) {
        return ConditionDef{std::move(p), m, threshold};
    };
    // An empty source name makes a transition start from any state. The last flag lets a
    // transition re-enter its own state: it is on for "Hit", so a second trigger restarts it, and
    // off for "Death", so IsDead held true does not. "Hit" to "Idle" has no conditions and waits
    // for the exit time instead.
    def.Transitions = {
        {"", "Death", {when("IsDead", ConditionMode::If)}, blend, false, 1.0f, false},
        {"",
         "Hit",
         {when("Hit", ConditionMode::If), when("IsDead", ConditionMode::IfNot)},
         blend,
         false,
         1.0f,
         true},
        {"Idle", "Run", {when("IsMoving", ConditionMode::If)}, blend, false, 1.0f, false},
        {"Idle", "Walk", {when("Pace", ConditionMode::Greater, 0.5f)}, blend, false, 1.0f, false},
        {"Walk", "Idle", {when("Pace", ConditionMode::Less, 0.5f)}, blend, false, 1.0f, false},
        {"Run", "Idle", {when("IsMoving", ConditionMode::IfNot)}, blend, false, 1.0f, false},
        {"Hit", "Idle", {}, blend, true, 1.0f, false},
    };
    auto controller = AnimatorController::Create(def);
    EXPECT_TRUE(controller.Ok()) << controller.Error();
    kept = controller.Ok() ? std::move(controller.Value()) : std::make_unique<AnimatorController>();
    return *kept;
}

inline AnimatorRuntime MakeAnimator(float blend = 0.0f) {
    auto animator = AnimatorRuntime::Create({&SmallRig(), &SmallController(blend), &SmallClips()});
    EXPECT_TRUE(animator.Ok()) << animator.Error();
    return std::move(animator.Value());
}

inline glm::vec3 RootPosition(const AnimatorRuntime& a) {
    return a.CurrentPose().Bones[0].Position;
}

} // namespace AnimationTest
