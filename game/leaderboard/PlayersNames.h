#pragma once
// The opponents' names on the board. The same name may be drawn for several rows.
#include "engine/data/Asset.h"

#include <string>
#include <vector>

namespace UI::Leaderboard {

class PlayersNames : public Engine::Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_names", &PlayersNames::_names);
    }

    static constexpr const char* _defaultName = "Player";

    // A uniformly drawn name, or "Player" when the list is empty. Valid while this asset lives.
    const std::string& GetRandomName() const;

    const std::vector<std::string>& Names() const { return _names; }
    void Set(std::vector<std::string> names) { _names = std::move(names); }

private:
    std::vector<std::string> _names;
};

} // namespace UI::Leaderboard
