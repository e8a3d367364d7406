/*
 * Subscribes to the hub's event streams on construction and appends a stream's name to one list
 * whenever it publishes, so tests can check which events came and in what order. The subscriptions
 * belong to the recorder's own group, and Count reads the same list that Clear empties.
 */
#include "tests/support/HubRecorder.h"

#include "game/core/Hub.h"

#include <algorithm>

namespace TestHarness {

HubRecorder::HubRecorder() {
    using Data::Hub;
    // The auto& parameter takes a stream of whatever type, and the callback has no parameters, so
    // only the name is kept. The callback holds this, so the recorder must stay at one address
    // while subscribed. The group is declared after _events and so is destroyed before it.
    auto record = [this](auto& stream, const char* name) {
        stream.Subscribe([this, name] { _events.emplace_back(name); }).AddTo(_subscriptions);
    };
    record(Hub::Cleanup, "Cleanup");
    record(Hub::LevelStarted, "LevelStarted");
    record(Hub::GenerateLevel, "GenerateLevel");
    record(Hub::LevelGenerationCompleted, "LevelGenerationCompleted");
    record(Hub::LevelProgressChanged, "LevelProgressChanged");
    record(Hub::PlayerFinished, "PlayerFinished");
    record(Hub::LevelComplete, "LevelComplete");
    record(Hub::LevelFailed, "LevelFailed");
    record(Hub::LoadLevel, "LoadLevel");
    record(Hub::EnemyAttack, "EnemyAttack");
    record(Hub::PlayFinishAnimation, "PlayFinishAnimation");
    record(Hub::FinishAnimationStarted, "FinishAnimationStarted");
    record(Hub::EnemyDied, "EnemyDied");
    record(Hub::PlayerBeganToPullSoul, "PlayerBeganToPullSoul");
    record(Hub::PlayerAbsorbedSoul, "PlayerAbsorbedSoul");
    record(Hub::PlayerActivatedPower, "PlayerActivatedPower");
    record(Hub::PlayerDisabledPower, "PlayerDisabledPower");
    record(Hub::RequestLobbyTransition, "RequestLobbyTransition");
    record(Hub::CoinFlightComplete, "CoinFlightComplete");
    record(Hub::ToggleLab, "ToggleLab");
    record(Hub::WinSceenShown, "WinSceenShown");
    record(Hub::SoftCurrencyChanged, "SoftCurrencyChanged");
    record(Hub::VibroDisabled, "VibroDisabled");
    record(Hub::SoundDisabled, "SoundDisabled");
    record(Hub::ShowRateUs, "ShowRateUs");
    record(Hub::TrackRateUs, "TrackRateUs");
    record(Hub::ForceRefreshSoftCurrency, "ForceRefreshSoftCurrency");
}

// The match is exact and case-sensitive, over events since construction or the last Clear. A
// misspelled name gives 0, not an error.
int HubRecorder::Count(const std::string& name) const {
    return static_cast<int>(std::count(_events.begin(), _events.end(), name));
}

} // namespace TestHarness
