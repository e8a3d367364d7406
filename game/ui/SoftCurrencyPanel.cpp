/*
 * Shows a currency amount as text, with SetValue() as the one place that writes it. Values reach
 * it from the profile, from hub events, or from a timed count that AnimateValuesToProfile() sets
 * up and OnSystemUpdate() advances until it unregisters itself.
 */
#include "game/ui/SoftCurrencyPanel.h"

#include "engine/ui/Text.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"
#include "game/profile/PlayerProfile.h"
#include "game/utility/StringCache.h"

#include <algorithm>
#include <cmath>

namespace UI {

Engine::Result<void> SoftCurrencyPanel::Validate() const {
    if (_valueText.Get() == nullptr) {
        return Engine::Result<void>::Failure("_valueText is not set: name the counter's text");
    }
    // Zero is refused because OnSystemUpdate() divides by this duration.
    if (!std::isfinite(_allocateDuration) || _allocateDuration <= 0.0f) {
        return Engine::Result<void>::Failure("_allocateDuration must be more than 0 seconds");
    }
    if (!std::isfinite(_delayBeforeAnim) || _delayBeforeAnim < 0.0f) {
        return Engine::Result<void>::Failure("_delayBeforeAnim must be 0 or more seconds");
    }
    return Engine::Result<void>::Success();
}

void SoftCurrencyPanel::Awake() {
    Own(Data::Hub::ForceRefreshSoftCurrency.Subscribe([this](Engine::Unit) { ShowProfile(); }));
    SubscribeToValueChange();
}

void SoftCurrencyPanel::OnEnable() {
    if (_updateByDefault) {
        ShowProfile();
    }
}

void SoftCurrencyPanel::SubscribeToValueChange() {
    // The flag keeps repeated calls from adding a second subscription, which would write the text
    // twice per change. Without _updateByDefault the call does nothing.
    if (!_updateByDefault || _subscribed) {
        return;
    }
    _subscribed = true;
    Own(Data::Hub::SoftCurrencyChanged.Subscribe([this](std::int64_t value) { SetValue(value); }));
}

void SoftCurrencyPanel::ShowProfile() {
    SetValue(Profile::PlayerProfile::SoftCurrency());
}

void SoftCurrencyPanel::SetValue(std::int64_t softCurrency) {
    if (Engine::UI::Text* text = _valueText.Get()) {
        text->SetText(Utility::StringCache::GetString(softCurrency));
    }
}

void SoftCurrencyPanel::AnimateValuesToProfile(std::int64_t currencyAdded) {
    _startTime = UpdateSys::UpdateSystem::TimeTotal + _delayBeforeAnim;
    _endCurrency = Profile::PlayerProfile::SoftCurrency();
    // The profile must already include the added amount: a balance of 150 with 50 added counts
    // from 100 to 150.
    _startCurrency = _endCurrency - currencyAdded;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void SoftCurrencyPanel::OnSystemUpdate(float) {
    const float t = (UpdateSys::UpdateSystem::TimeTotal - _startTime) / _allocateDuration;
    // Negative during the delay, so clamping holds the starting amount.
    const float a = std::clamp(t, 0.0f, 1.0f);
    const float start = static_cast<float>(_startCurrency);
    const float end = static_cast<float>(_endCurrency);
    // Halfway from 100 to 150 shows 125; fractions are cut off.
    SetValue(static_cast<std::int64_t>(start + (end - start) * a));
    // Tests the unclamped ratio after the end value is written. Unregistering before publishing
    // lets a listener start another count.
    if (t >= 1.0f) {
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        AnimationComplete.Publish();
    }
}

} // namespace UI
