#pragma once
// Frame timing. The frame loop writes it; everything else reads it.

namespace Engine::Time {

// Scaled time of the current frame.
float DeltaTime();
// Unscaled time of the current frame.
float UnscaledDeltaTime();
// Length of one physics step (scaled by the time scale when read inside a fixed step).
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
// Upper bound of a frame's delta, so a stall doesn't fire a burst of physics steps.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);

float TimeScale();
void SetTimeScale(float scale);

// Scaled game time since start, unscaled time since start, and real wall time since start.
double GameTime();
double UnscaledTime();
double RealtimeSinceStartup();
long FrameCount();
bool InFixedStep();

// Frame loop side.
void BeginFrame(float unscaledDelta);
void BeginFixedStep();
void EndFixedStep();
void Reset();

} // namespace Engine::Time
