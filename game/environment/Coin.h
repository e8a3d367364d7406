#pragma once
// The pickup a box leaves. Taking it from its pool credits the profile at once, before anything is
// shown, so a coin cut short (the level's pooled objects returned at unload) has still counted;
// then its model rises, spins and shrinks while its sparkle plays, and after _lifetime it returns
// to its pool.
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/pooling/GenericPoolElement.h"

#include <glm/vec3.hpp>

namespace Engine::Render {
class ParticleSystem;
}
namespace Audio {
class AudioEvent;
}

namespace Envirnoment {

class Coin : public Pooling::GenericPoolElement, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_currency", &Coin::_currency)
            .Field("_lifetime", &Coin::_lifetime)
            .Field("_startPos", &Coin::_startPos)
            .Field("_upPos", &Coin::_upPos)
            .Field("_particleSystem", &Coin::_particleSystem)
            .Field("_coinModel", &Coin::_coinModel)
            .Field("_sound", &Coin::_sound);
    }
    Engine::Result<void> Validate() const;

    // The rise-spin-shrink of the model; its sound starts with it.
    void PlayAnimation();
    void OnSystemUpdate(float deltaTime) override;

    int Currency() const { return _currency; }
    float TimeLeft() const { return _timer; }

    // Durations of the animation's steps, seconds.
    static constexpr float RiseDuration = 0.4f;
    static constexpr float RiseScale = 0.7f;
    static constexpr float TurnDuration = 0.18f;
    static constexpr float ShrinkDuration = 0.4f;

protected:
    void OnCommission() override;
    void OnDecommission() override;
    void OnDisable() override;

private:
    int _currency = 1;
    float _lifetime = 2.0f;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _upPos{0.0f};
    Engine::Weak<Engine::Render::ParticleSystem> _particleSystem;
    Engine::Weak<Engine::GameObject> _coinModel;
    const Audio::AudioEvent* _sound = nullptr;

    float _timer = 0.0f;
};

} // namespace Envirnoment
