#pragma once
// The recipes of the sound set. Effects are mono (so the game can place them in 3D); the music
// loops are stereo.
#include "tools/soundgen/Mixer.h"

#include <string_view>

namespace SoundGen {

struct Rendered {
    Buffer Left;
    Buffer Right;    // empty for mono
    bool Ok = false; // false: no recipe has that name
};

Rendered Render(std::string_view name);

// Effects (Effects.cpp).
Buffer Hit(int variant);
Buffer HitVoice(int variant);
Buffer LaserShot(int variant);
Buffer ArmorBreak();
Buffer BoxBreak();
Buffer CoinPickup();
Buffer WinSting();
Buffer FailSting();
Buffer UiClick();
Buffer SoulPull();
Buffer EnemyDeath();
Buffer TowerDischarge();
// Seamless loops (Loops.cpp).
Buffer RayAttackLoop();
Buffer FireAttackLoop();
Buffer WaterAttackLoop();
Buffer DarkAttackLoop();
Buffer LaserAttackLoop();
Buffer HydrantSprayLoop();
// Music (Music.cpp): both channels.
Rendered MusicLobbyLoop();
Rendered MusicLevelLoop();

} // namespace SoundGen
