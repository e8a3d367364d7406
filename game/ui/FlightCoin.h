#pragma once
// One small coin image of a flying-coin burst: it waits _fadeInDelay at its start point, then
// moves in a straight line to its target (read every frame, so the target may move), publishes
// CoinFlightComplete on arrival and goes back to its pool. Changes no balance.
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/pooling/GenericPoolElement.h"

#include <glm/vec3.hpp>
#include <vector>

namespace UI {

class ABTweener;

class FlightCoin : public Pooling::GenericPoolElement, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_durationRnd", &FlightCoin::_durationRnd)
            .Field("_fadeInDelay", &FlightCoin::_fadeInDelay)
            .Field("_tweeners", &FlightCoin::_tweeners);
    }
    Engine::Result<void> Validate() const;

    // Still flying: the auto pooler must not take it back early.
    bool IsAvailable() const override { return false; }

    // Under `parent`, its local placement kept and its scale reset to 1.
    void AttachTo(Engine::Transform& parent);
    // `position` is a screen point (x, y); z is not used by interface elements.
    void SetPosition(const glm::vec3& position);
    void DoAnimation(const glm::vec3& initialPoint, Engine::GameObject& endPoint, float duration);

    bool IsFlying() const { return _flying; }
    // Counts flights, so whoever started one can tell it from a later flight of the same image.
    unsigned FlightId() const { return _flightId; }
    float Duration() const { return _duration; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    float _durationRnd = 0.02f;
    float _fadeInDelay = 0.1f;
    std::vector<Engine::Weak<ABTweener>> _tweeners;

    glm::vec3 _initialPoint{0.0f};
    Engine::Weak<Engine::GameObject> _endPoint;
    float _duration = 0.0f;
    float _startTime = 0.0f;
    bool _flying = false;
    unsigned _flightId = 0;
};

} // namespace UI
