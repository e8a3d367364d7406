#pragma once
// The one store of everything the game keeps between runs. Loaded before the first scene (Init),
// written back when the application loses focus or is paused, at most once per frame.
// Reads return the live record; a write changes only the live record until the next save.
// Counters and indices never go below 0: their setters store a negative value as 0.
#include "game/profile/PlayerData.h"
#include "game/profile/SurrogateSelector.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Profile {

class PlayerProfile {
public:
    static constexpr std::string_view DirName = "Data";
    static constexpr std::string_view FileName = "PlayerData.dat";
    // An unreadable file is moved aside under this suffix before a new profile replaces it.
    static constexpr std::string_view KeptSuffix = ".bad";
    static constexpr std::int32_t AppVersion = 1;
    static constexpr std::string_view DefaultName = "Player";
    static constexpr int MaxNameLength = 10;

    // Registers Init as a start-up hook before the first scene. The app's wiring calls this once,
    // after setting the persistent data path and before running the start-up hooks.
    static void Install();
    // Loads the profile, applies the sound and vibration settings and starts saving on focus loss
    // and pause. A second call does nothing.
    static void Init();

    static void LoadData();
    static void SaveData();
    // Saves what the player just earned: now, or, when a save already ran in this frame (one that
    // may have written older values), once in the next frame.
    static void SaveProgress();
    // True when a save is waiting for the next frame.
    static bool SavePending();
    static void CreateNewPlayerDataInstance();
    static void PostProcessLoadedData();
    static void HandleVersioning();
    static void UpdateAudioState();
    static void UpdateVibroState();

    static std::int32_t VisualLevelIndex();
    static void SetVisualLevelIndex(std::int32_t value);
    static std::int32_t ActualLevelIndex();
    static void SetActualLevelIndex(std::int32_t value);
    static std::int32_t MaxActualLevelIndex();
    static void SetMaxActualLevelIndex(std::int32_t value);
    static std::int64_t SoftCurrency();
    static void SetSoftCurrency(std::int64_t value); // publishes SoftCurrencyChanged
    static std::int32_t PlaceInLeaderboard();
    static void SetPlaceInLeaderboard(std::int32_t value);
    static std::int32_t Killings();
    static void SetKillings(std::int32_t value);
    static bool VibroDisabled();
    static void SetVibroDisabled(bool value); // applies haptics, then publishes VibroDisabled
    static bool SoundDisabled();
    static void SetSoundDisabled(bool value); // applies volume, then publishes SoundDisabled
    static Data::RateUs::RateUsData RateUsData();
    static void SetRateUsData(const Data::RateUs::RateUsData& value);
    static std::int32_t TotalSessionsPlayed();
    static void SetTotalSessionsPlayed(std::int32_t value);
    static bool PrimaryTutorialPassed();
    static void SetPrimaryTutorialPassed(bool value);
    static std::int32_t Version();

    // True when no stored profile could be loaded and a new one was made. Not stored.
    static bool IsFirstLaunch();
    static void SetIsFirstLaunch(bool value);

    // Computed from the persistent data path on first use.
    static const std::string& FullPath();
    static const std::string& DirPath();
    static std::string KeptPath() { return FullPath() + std::string(KeptSuffix); }

    static const Surrogates::SurrogateSelector& Selector();

    // For tests: ends the focus and pause subscriptions and forgets all state, cached paths
    // included, as if the process had just started. Set the data path before Init.
    static void ResetForTests();
};

} // namespace Profile
