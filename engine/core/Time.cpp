/*
 * Keeps one shared clock that the frame loop advances and other code reads. BeginFrame sets the
 * deltas and totals once a frame; between BeginFixedStep and EndFixedStep, DeltaTime reports the
 * scaled length of a physics step instead of the frame's. Setters keep the step and the cap above
 * zero, and the scale at zero or more.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine::Time {
namespace {

struct Clock {
    float Delta = 0.0f;
    float UnscaledDelta = 0.0f;
    float FixedDelta = 0.02f;
    float MaxDelta = 1.0f / 3.0f;
    float Scale = 1.0f;
    double Game = 0.0;
    double Unscaled = 0.0;
    long Frames = 0;
    bool InFixed = false;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

Clock& C() {
    static Clock c;
    return c;
}

} // namespace

float DeltaTime() {
    return C().InFixed ? C().FixedDelta * C().Scale : C().Delta;
}
float UnscaledDeltaTime() {
    return C().UnscaledDelta;
}
float FixedDeltaTime() {
    return C().FixedDelta;
}
void SetFixedDeltaTime(float seconds) {
    C().FixedDelta = std::max(seconds, 0.0001f);
}
float MaximumDeltaTime() {
    return C().MaxDelta;
}
void SetMaximumDeltaTime(float seconds) {
    C().MaxDelta = std::max(seconds, 0.0001f);
}
float TimeScale() {
    return C().Scale;
}
void SetTimeScale(float scale) {
    C().Scale = std::max(scale, 0.0f);
}
double GameTime() {
    return C().Game;
}
double UnscaledTime() {
    return C().Unscaled;
}
double RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - C().Start).count();
}
long FrameCount() {
    return C().Frames;
}
bool InFixedStep() {
    return C().InFixed;
}

void BeginFrame(float unscaledDelta) {
    Clock& c = C();
    c.UnscaledDelta = std::clamp(unscaledDelta, 0.0f, c.MaxDelta);
    c.Delta = c.UnscaledDelta * c.Scale;
    c.Game += c.Delta;
    c.Unscaled += c.UnscaledDelta;
    ++c.Frames;
}

void BeginFixedStep() {
    C().InFixed = true;
}
void EndFixedStep() {
    C().InFixed = false;
}

// Settings return to their defaults too, but Start survives, so RealtimeSinceStartup keeps
// counting.
void Reset() {
    const auto start = C().Start;
    C() = Clock{};
    C().Start = start;
}

} // namespace Engine::Time
