#pragma once
// The testers' options. Each entry acts only through the profile, the hub and the enemies of the
// current control point. The panel that lists them comes later; the autoplay bot uses Kill.
namespace Debug {

class DebugOptions {
public:
    // The instance the panel shows.
    static DebugOptions& Current();

    // Every enemy of the level's current control point takes damage equal to its current health,
    // of element Other (the dead ignore it). Nothing without a level. Returns how many it killed.
    int Kill();
};

} // namespace Debug
