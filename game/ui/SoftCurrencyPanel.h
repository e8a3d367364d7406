#pragma once
// A coin counter. It re-reads the profile on ForceRefreshSoftCurrency; with _updateByDefault it
// also follows SoftCurrencyChanged and shows the balance whenever it is enabled. It can count up
// to the balance after a delay (AnimateValuesToProfile).
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"

#include <cstdint>

namespace Engine::UI {
class Text;
}

namespace UI {

class SoftCurrencyPanel : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_allocateDuration", &SoftCurrencyPanel::_allocateDuration)
            .Field("_delayBeforeAnim", &SoftCurrencyPanel::_delayBeforeAnim)
            .Field("_updateByDefault", &SoftCurrencyPanel::_updateByDefault)
            .Field("_valueText", &SoftCurrencyPanel::_valueText);
    }
    Engine::Result<void> Validate() const;

    void SetValue(std::int64_t softCurrency);
    void SubscribeToValueChange();
    // Counts from (balance - currencyAdded) up to the balance: still for _delayBeforeAnim, then
    // over _allocateDuration.
    void AnimateValuesToProfile(std::int64_t currencyAdded);

    Engine::Stream<Engine::Unit> AnimationComplete;

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowProfile();

    float _allocateDuration = 0.8f;
    float _delayBeforeAnim = 0.4f;
    bool _updateByDefault = true;
    Engine::Weak<Engine::UI::Text> _valueText;

    float _startTime = 0.0f;
    std::int64_t _startCurrency = 0;
    std::int64_t _endCurrency = 0;
    bool _subscribed = false;
};

} // namespace UI
