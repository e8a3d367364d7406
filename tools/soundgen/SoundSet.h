#pragma once
// The game's generated sound set: every clip name, as written to "<name>.wav" in the build's
// assets/sounds folder. Game-side tables of sound events refer to these names.
#include <array>
#include <string_view>

namespace SoundGen {

inline constexpr std::array<std::string_view, 25> SoundNames = {
    "hit_1",
    "hit_2",
    "hit_3",
    "hit_voice_1",
    "hit_voice_2",
    "hit_voice_3",
    "laser_shot_1",
    "laser_shot_2",
    "armor_break",
    "box_break",
    "coin_pickup",
    "win_sting",
    "fail_sting",
    "ray_attack_loop",
    "fire_attack_loop",
    "water_attack_loop",
    "dark_attack_loop",
    "laser_attack_loop",
    "hydrant_spray_loop",
    "tower_discharge",
    "music_lobby_loop",
    "music_level_loop",
    "ui_click",
    "soul_pull",
    "enemy_death",
};

} // namespace SoundGen
