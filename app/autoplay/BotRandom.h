#pragma once
// The bot's own random source, apart from the game's shared one: the bot's draws (reaction
// delays, which button, how many stars) must not move the game's numbers, or a replay of its
// touches, which runs without the bot, would draw different ones and go another way.
#include <cstdint>

namespace App::BotRandom {

void SetSeed(std::uint32_t seed);
// Uniform float in [min, max], both ends included.
float Range(float min, float max);
// Uniform integer in [min, max): max excluded; returns min when max <= min.
int Range(int min, int max);

} // namespace App::BotRandom
