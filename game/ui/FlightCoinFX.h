#pragma once
// A burst of flying coin images from one interface point to another, in batches a little apart;
// Complete is published when the last image has left. A presentation effect: no balance changes.
// Cleanup on the hub, or disabling the effect, takes back the images of the current burst.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine::Data {
class Template;
}

namespace UI {

class FlightCoin;

class FlightCoinFX : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_durationPerCoin", &FlightCoinFX::_durationPerCoin)
            .Field("_delayBetweenSpawns", &FlightCoinFX::_delayBetweenSpawns)
            .Field("_rndDelay", &FlightCoinFX::_rndDelay)
            .Field("_coinsToSpawn", &FlightCoinFX::_coinsToSpawn)
            .Field("_coinSpawnBatch", &FlightCoinFX::_coinSpawnBatch)
            .Field("_randomizationOffset", &FlightCoinFX::_randomizationOffset)
            .Field("_coinPrefab", &FlightCoinFX::_coinPrefab)
            .Field("_coinStart", &FlightCoinFX::_coinStart)
            .Field("_coinDestination", &FlightCoinFX::_coinDestination)
            .Field("_attachToTrm", &FlightCoinFX::_attachToTrm);
    }
    Engine::Result<void> Validate() const;

    // Starts a burst; images of an earlier one keep flying but are no longer this burst's.
    void DoAnimation();
    void DecommissionCoins();

    Engine::Stream<Engine::Unit> Complete;

    int SpawnedCoins() const { return _spawnedCoins; }
    int CoinCount() const { return static_cast<int>(_coins.size()); }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SpawnBatch();

    float _durationPerCoin = 0.3f;
    float _delayBetweenSpawns = 0.1f;
    float _rndDelay = 0.02f;
    float _coinsToSpawn = 20.0f;
    int _coinSpawnBatch = 5;
    glm::vec2 _randomizationOffset{100.0f, 100.0f};
    const Engine::Data::Template* _coinPrefab = nullptr;
    Engine::Weak<Engine::GameObject> _coinStart;
    Engine::Weak<Engine::GameObject> _coinDestination;
    Engine::Weak<Engine::GameObject> _attachToTrm;

    struct Flight {
        Engine::Weak<FlightCoin> Coin;
        unsigned Id = 0;
    };
    // Reserved for a whole burst when created.
    std::vector<Flight> _coins;
    int _spawnedCoins = 0;
    float _delayTimer = 0.0f;
};

} // namespace UI
