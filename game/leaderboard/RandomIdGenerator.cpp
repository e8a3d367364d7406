/*
 * Builds a string from independent random draws, so two calls can give equal results.
 */
#include "game/leaderboard/RandomIdGenerator.h"

#include "engine/core/Random.h"

#include <string_view>

namespace UI::Leaderboard {

namespace {
constexpr std::string_view Symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}

std::string RandomIdGenerator::Generate(int length) {
    std::string id;
    // Must come before the reserve: cast to size_t, -1 would become a huge size.
    if (length <= 0) {
        return id;
    }
    id.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        id.push_back(
            Symbols[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(Symbols.size())))]);
    }
    return id;
}

} // namespace UI::Leaderboard
