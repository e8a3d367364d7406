/*
 * Looks up a clip name in a fixed table and runs the matching recipe, which renders the clip anew
 * on each call. Effect recipes return one buffer that Mono wraps, while the music recipes already
 * return both channels.
 */
#include "tools/soundgen/Sounds.h"

#include <array>
#include <utility>

namespace SoundGen {
namespace {
// The empty right channel is what makes main pass WriteWav a null pointer and get a one-channel
// file.
Rendered Mono(Buffer buffer) {
    return Rendered{std::move(buffer), {}, true};
}

using Recipe = Rendered (*)();
// Each entry of SoundNames needs its exact name here, or main stops at that clip and writes no
// manifest.
constexpr std::array<std::pair<std::string_view, Recipe>, 25> Recipes = {{
    {"hit_1", [] { return Mono(Hit(0)); }},
    {"hit_2", [] { return Mono(Hit(1)); }},
    {"hit_3", [] { return Mono(Hit(2)); }},
    {"hit_voice_1", [] { return Mono(HitVoice(0)); }},
    {"hit_voice_2", [] { return Mono(HitVoice(1)); }},
    {"hit_voice_3", [] { return Mono(HitVoice(2)); }},
    {"laser_shot_1", [] { return Mono(LaserShot(0)); }},
    {"laser_shot_2", [] { return Mono(LaserShot(1)); }},
    {"armor_break", [] { return Mono(ArmorBreak()); }},
    {"box_break", [] { return Mono(BoxBreak()); }},
    {"coin_pickup", [] { return Mono(CoinPickup()); }},
    {"win_sting", [] { return Mono(WinSting()); }},
    {"fail_sting", [] { return Mono(FailSting()); }},
    {"ray_attack_loop", [] { return Mono(RayAttackLoop()); }},
    {"fire_attack_loop", [] { return Mono(FireAttackLoop()); }},
    {"water_attack_loop", [] { return Mono(WaterAttackLoop()); }},
    {"dark_attack_loop", [] { return Mono(DarkAttackLoop()); }},
    {"laser_attack_loop", [] { return Mono(LaserAttackLoop()); }},
    {"hydrant_spray_loop", [] { return Mono(HydrantSprayLoop()); }},
    {"tower_discharge", [] { return Mono(TowerDischarge()); }},
    {"music_lobby_loop", [] { return MusicLobbyLoop(); }},
    {"music_level_loop", [] { return MusicLevelLoop(); }},
    {"ui_click", [] { return Mono(UiClick()); }},
    {"soul_pull", [] { return Mono(SoulPull()); }},
    {"enemy_death", [] { return Mono(EnemyDeath()); }},
}};
} // namespace

Rendered Render(std::string_view name) {
    for (const auto& [recipeName, recipe] : Recipes) {
        if (recipeName == name) {
            return recipe();
        }
    }
    // Ok keeps its default of false, which tells the caller the name is unknown.
    return {};
}

} // namespace SoundGen
