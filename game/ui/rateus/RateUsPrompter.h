#pragma once
// Asks for a rating on its own, after a win. Every won level counts into the stored RateUsLevels;
// once the win screen has opened and its leaderboard climb had time to play (_delayAfterWinScreen
// seconds of game time), it sends an automatic request, but only when the popup would show it.
// A player who is not due a prompt keeps the win screen and its Continue button: an automatic
// request that does not show would send the game straight to the lobby.
//
// Leaving for the lobby first (Continue, back to lobby) cancels the wait.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace UI::RateUs {

class RateUsScreen;

class RateUsPrompter : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_rateUs", &RateUsPrompter::_rateUs)
            .Field("_delayAfterWinScreen", &RateUsPrompter::_delayAfterWinScreen);
    }
    Engine::Result<void> Validate() const;

    // A request is due once the delay ends.
    bool IsWaiting() const { return !_pending.IsNone(); }

private:
    void Awake() override;
    void CountWonLevel();
    void Cancel();
    Engine::Routine PromptAfterDelay(float delay);

    Engine::Weak<RateUsScreen> _rateUs;
    float _delayAfterWinScreen = 2.0f;
    Engine::RoutineHandle _pending;
};

} // namespace UI::RateUs
