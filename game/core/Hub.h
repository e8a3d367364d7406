/*
 * Each event is one static inline stream, so all code that includes this header shares the same
 * object and needs no instance of Hub. The template argument is the payload: Unit for a bare
 * signal, otherwise a value, a record or a pointer. SignalExt::Fire(stream) publishes the bare
 * ones and Fire(stream, data) the rest.
 */
#pragma once
// The game-wide event streams. Anyone may publish any event; nobody here knows who listens.
// Streams are created on first use, in this order, and live for the whole process.
#include "engine/core/Stream.h"
#include "game/core/HubPayloads.h"

#include <cstdint>
#include <string>

namespace Data {

struct Hub {
    using Unit = Engine::Unit;

    static inline Engine::Stream<Unit> Cleanup;
    static inline Engine::Stream<Unit> LevelStarted;
    // LevelData is only forward declared by the payload header, so a listener that looks inside it
    // must include its definition.
    static inline Engine::Stream<const Levels::LevelData*> GenerateLevel;
    static inline Engine::Stream<Levels::LevelMetaData> LevelGenerationCompleted;
    static inline Engine::Stream<float> LevelProgressChanged;
    static inline Engine::Stream<Unit> PlayerFinished;
    static inline Engine::Stream<Unit> LevelComplete;
    static inline Engine::Stream<Unit> LevelFailed;
    static inline Engine::Stream<Unit> LoadLevel;
    static inline Engine::Stream<Unit> EnemyAttack;
    static inline Engine::Stream<Unit> PlayFinishAnimation;
    static inline Engine::Stream<Unit> FinishAnimationStarted;
    // This and the next two streams pass the enemy itself, not a copy; its type is only forward
    // declared here too.
    static inline Engine::Stream<Enemies::Enemy*> EnemyDied;
    static inline Engine::Stream<Enemies::Enemy*> PlayerBeganToPullSoul;
    static inline Engine::Stream<Enemies::Enemy*> PlayerAbsorbedSoul;
    // Carries a string, whereas PlayerDisabledPower carries nothing, so a listener that needs to
    // know which power ended must remember this value.
    static inline Engine::Stream<std::string> PlayerActivatedPower;
    static inline Engine::Stream<Unit> PlayerDisabledPower;
    static inline Engine::Stream<Unit> RequestLobbyTransition;
    static inline Engine::Stream<Unit> CoinFlightComplete;
    static inline Engine::Stream<bool> ToggleLab;
    static inline Engine::Stream<Unit> WinSceenShown;
    static inline Engine::Stream<std::int64_t> SoftCurrencyChanged;
    static inline Engine::Stream<bool> VibroDisabled;
    static inline Engine::Stream<bool> SoundDisabled;
    // Showing and tracking use different records: the request holds two flags, the tracking data a
    // reason and the star result.
    static inline Engine::Stream<RateUs::RateUsRequest> ShowRateUs;
    static inline Engine::Stream<Analytics::RateUsTrackData> TrackRateUs;
    static inline Engine::Stream<Unit> ForceRefreshSoftCurrency;
};

} // namespace Data
