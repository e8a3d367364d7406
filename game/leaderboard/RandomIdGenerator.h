#pragma once
// Random identifiers of capital letters and digits, from the engine's shared random source.
#include <string>

namespace UI::Leaderboard {

class RandomIdGenerator {
public:
    // `length` symbols, each drawn uniformly from A-Z and 0-9; empty for a length of 0 or less.
    static std::string Generate(int length);
};

} // namespace UI::Leaderboard
