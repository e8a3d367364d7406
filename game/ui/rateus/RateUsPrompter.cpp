/*
 * Counts wins into the stored rating data and, a set delay after the win screen opens, asks for
 * the rating popup. Awake subscribes to three Hub events: a completed level adds to the count, the
 * win screen starts one routine held in _pending, and a lobby transition stops it.
 */
#include "game/ui/rateus/RateUsPrompter.h"

#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/rateus/RateUsScreen.h"

#include <cmath>
#include <limits>

namespace UI::RateUs {

Engine::Result<void> RateUsPrompter::Validate() const {
    if (_rateUs.Get() == nullptr) {
        return Engine::Result<void>::Failure("_rateUs is not set: name the object with the RateUsScreen");
    }
    if (!std::isfinite(_delayAfterWinScreen) || _delayAfterWinScreen < 0.0f) {
        return Engine::Result<void>::Failure("_delayAfterWinScreen must be 0 or more seconds");
    }
    return Engine::Result<void>::Success();
}

void RateUsPrompter::Awake() {
    using Data::Hub;
    // The level flow saves the profile right after LevelComplete, the count with it.
    Own(Hub::LevelComplete.Subscribe([this] { CountWonLevel(); }));
    Own(Hub::WinSceenShown.Subscribe([this] {
        // Restarts the wait: with a 2 second delay, win screens at 0 s and 1 s give one prompt at
        // 3 s, not two.
        Cancel();
        _pending = StartRoutine(PromptAfterDelay(_delayAfterWinScreen));
    }));
    Own(Hub::RequestLobbyTransition.Subscribe([this] { Cancel(); }));
}

void RateUsPrompter::CountWonLevel() {
    Data::RateUs::RateUsData data = Profile::PlayerProfile::RateUsData();
    // At the largest 32-bit value the count stays put, since one more would overflow.
    if (data.RateUsLevels < std::numeric_limits<std::int32_t>::max()) {
        ++data.RateUsLevels;
        Profile::PlayerProfile::SetRateUsData(data);
    }
}

void RateUsPrompter::Cancel() {
    StopRoutine(_pending);
}

Engine::Routine RateUsPrompter::PromptAfterDelay(float delay) {
    co_await Engine::WaitForSeconds(delay);
    // Cleared before publishing: the popup may answer with RequestLobbyTransition, whose handler
    // would otherwise stop this routine while it runs.
    _pending = {};
    const RateUsScreen* popup = _rateUs.Get();
    // Already open (asked for some other way): leave it be.
    if (popup == nullptr || popup->IsVisible() || !popup->ShouldShowRateUs()) {
        co_return;
    }
    Data::Hub::ShowRateUs.Publish(Data::RateUs::RateUsRequest{false, true});
}

} // namespace UI::RateUs
