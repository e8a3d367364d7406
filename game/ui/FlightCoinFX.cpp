/*
 * Launches a burst of pooled coins over several updates. DoAnimation() resets the count and
 * registers for updates; each time the delay timer runs out, SpawnBatch() launches up to one batch
 * and sets the timer again. Every launched coin is remembered with its flight number, so that
 * DecommissionCoins() can later take back just this burst.
 */
#include "game/ui/FlightCoinFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Asset.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/pooling/PoolingExt.h"
#include "game/ui/FlightCoin.h"
#include "game/ui/UiPoint.h"

#include <algorithm>
#include <cmath>

namespace UI {

Engine::Result<void> FlightCoinFX::Validate() const {
    if (_coinPrefab == nullptr) {
        return Engine::Result<void>::Failure("_coinPrefab is not set: name the flying coin template");
    }
    if (_coinStart.Get() == nullptr || _coinDestination.Get() == nullptr || _attachToTrm.Get() == nullptr) {
        return Engine::Result<void>::Failure("_coinStart, _coinDestination and _attachToTrm must all be set");
    }
    // Zero or less passes: such a burst launches nothing and completes on its first spawning
    // update.
    if (!std::isfinite(_coinsToSpawn) || _coinsToSpawn > 10000.0f) {
        return Engine::Result<void>::Failure("_coinsToSpawn must be a number up to 10000");
    }
    if (!std::isfinite(_durationPerCoin) || !std::isfinite(_delayBetweenSpawns) ||
        !std::isfinite(_rndDelay)) {
        return Engine::Result<void>::Failure("durations must be finite numbers");
    }
    return Engine::Result<void>::Success();
}

void FlightCoinFX::Awake() {
    // A fractional count rounds up, as the spawn loop does: 7.5 gives 8 coins. Negative counts
    // become 0 before the cast, since converting them to an unsigned size is undefined.
    _coins.reserve(static_cast<std::size_t>(std::max(0.0f, std::ceil(_coinsToSpawn))));
    Own(Data::Hub::Cleanup.Subscribe([this](Engine::Unit) { DecommissionCoins(); }));
}

void FlightCoinFX::DoAnimation() {
    _coins.clear();
    _spawnedCoins = 0;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void FlightCoinFX::OnSystemUpdate(float deltaTime) {
    _delayTimer -= deltaTime;
    if (_delayTimer > 0.0f) {
        return;
    }
    SpawnBatch();
    // With 20 coins in batches of 5, this holds right after the fourth batch, while its coins are
    // still in flight. Unregistering comes before publishing, so a listener that starts a new
    // burst is not stopped again.
    if (_coinsToSpawn <= static_cast<float>(_spawnedCoins)) {
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        Complete.Publish();
    }
}

void FlightCoinFX::SpawnBatch() {
    if (_coinSpawnBatch <= 0) {
        return;
    }
    Engine::GameObject* start = _coinStart.Get();
    Engine::GameObject* destination = _coinDestination.Get();
    Engine::GameObject* parent = _attachToTrm.Get();
    if (start == nullptr || destination == nullptr || parent == nullptr) {
        return;
    }
    for (int batch = 0; static_cast<float>(_spawnedCoins) < _coinsToSpawn && batch < _coinSpawnBatch;
         ++batch) {
        // A failed take is logged by the pool and still counts, so a burst always ends.
        ++_spawnedCoins;
        // Drawn again for each coin, so the batch's last draw counts: 0.1 with a spread of 0.02
        // gives 0.08 to 0.12 seconds. It is set before the take, so a failed one still spaces out
        // the batches.
        _delayTimer = _delayBetweenSpawns + Engine::Random::Range(-_rndDelay, _rndDelay);
        FlightCoin* coin = Pooling::PoolingExt::Pool<FlightCoin>(_coinPrefab);
        if (coin == nullptr) {
            continue;
        }
        coin->AttachTo(parent->GetTransform());
        const glm::vec2 from = UiPoint::ScreenPoint(*start);
        const glm::vec3 point{from.x + Engine::Random::Range(-_randomizationOffset.x, _randomizationOffset.x),
                              from.y + Engine::Random::Range(-_randomizationOffset.y, _randomizationOffset.y),
                              0.0f};
        // Placed at once, so the coin doesn't show at its old position before its first update.
        coin->SetPosition(point);
        coin->DoAnimation(point, *destination, _durationPerCoin);
        // Recorded after DoAnimation(), which advances the flight number.
        _coins.push_back({Engine::Weak<FlightCoin>(coin), coin->FlightId()});
    }
}

// A coin recorded with flight 3 that is now on flight 4 is left alone.
void FlightCoinFX::DecommissionCoins() {
    for (const Flight& flight : _coins) {
        // Only the flight this burst started: the image may since have landed and flown for
        // another burst.
        if (FlightCoin* coin = flight.Coin.Get(); coin != nullptr && coin->FlightId() == flight.Id) {
            coin->Decommission();
        }
    }
    _coins.clear();
}

void FlightCoinFX::OnDisable() {
    // When the pools are being torn down the images go with them.
    if (Pooling::PoolingExt::GetGenericPooler() != nullptr) {
        DecommissionCoins();
    }
    // Matters when there is no pooler: the records are dropped without touching the coins.
    _coins.clear();
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace UI
