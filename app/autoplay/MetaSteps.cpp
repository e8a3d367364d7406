/*
 * Plays the settings visit and the popup's answer as two small state machines, polled through
 * Step. Each call yields at most one finger action: a pending lift comes first, then the popup,
 * and the settings visit moves on only while no popup is visible. Both machines share one press
 * time, one lift time and one finger position, which works because only one of them acts in a
 * call.
 */
#include "app/autoplay/MetaSteps.h"

#include "app/autoplay/BotRandom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/rateus/RateUsScreen.h"
#include "game/ui/rateus/StarButton.h"
#include "game/ui/settings/SettingsPanel.h"

#include <algorithm>

namespace App {
namespace {

constexpr double TapSeconds = 0.06;
// The popup's buttons pop in over about this long before a person can press them.
constexpr double PopupSettles = 1.6;

bool Pressable(const Engine::UI::Button* button) {
    return button != nullptr && button->Owner().ActiveInHierarchy() && button->IsInteractable();
}

} // namespace

// _popupShown is refreshed only by Step, so the answer is as old as the last Step that got past a
// held tap. A visit that hasn't begun doesn't count as busy.
bool MetaSteps::Busy() const {
    return _popupShown || (_visit != Visit::NotYet && _visit != Visit::Done);
}

// Aims at the middle of the button's screen rectangle and records when to lift. Callers move their
// state on before calling, so a button without a RectTransform is passed over, not tried again.
MetaSteps::Tap MetaSteps::Press(Engine::UI::Button& button, double now, const char* name) {
    const auto* rect = button.Owner().GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    const Engine::UI::UiRect screen = rect->ScreenRect();
    _at = screen.Min() + screen.Size() * 0.5f;
    _down = true;
    _liftAt = now + TapSeconds;
    Engine::Log::Info("autoplay: presses {}", name);
    return {Tap::Kind::Down, _at};
}

MetaSteps::Tap MetaSteps::Step(double now, const std::function<double()>& reaction) {
    // While the finger is down nothing else is looked at, so every Down is followed by an Up at
    // the same point, even if the button has gone meanwhile. A press at 10.00 lifts on the first
    // step at or after 10.06.
    if (_down) {
        if (now < _liftAt) {
            return {};
        }
        _down = false;
        return {Tap::Kind::Up, _at};
    }
    const auto* popup = Engine::FindObjectOfType<UI::RateUs::RateUsScreen>();
    _popupShown = popup != nullptr && popup->IsVisible();
    if (popup != nullptr && popup->IsShown()) {
        return AnswerPopup(now, reaction);
    }
    if (_popupShown) {
        return {}; // fading out
    }
    // With the popup fully gone the answer is forgotten, so its next showing draws a new one.
    _answer = Answer::None;
    return VisitSettings(now, reaction);
}

MetaSteps::Tap MetaSteps::AnswerPopup(double now, const std::function<double()>& reaction) {
    const auto* popup = Engine::FindObjectOfType<UI::RateUs::RateUsScreen>();
    if (popup == nullptr || _answer == Answer::Done) {
        return {};
    }
    // Range leaves out its upper end: with five stars or more the draw is 0 to 4, with three it is
    // 0 to 2, so the last star is never picked.
    if (_answer == Answer::None) {
        // Drawn once per showing: 0 cancels, else that many stars.
        _stars = BotRandom::Range(0, std::min(5, popup->StarCount()));
        _answer = Answer::Choose;
        // Seen first at 20.0 with a reaction of 0.5, the popup gets its first press at 22.1.
        _pressAt = now + PopupSettles + reaction();
        return {};
    }
    if (now < _pressAt) {
        return {};
    }
    if (_answer == Answer::Choose) {
        if (_stars == 0) {
            _answer = Answer::Done;
            Engine::UI::Button* cancel = popup->CancelButton();
            return Pressable(cancel) ? Press(*cancel, now, "No thanks") : Tap{};
        }
        UI::RateUs::StarButton* star = popup->Star(_stars);
        Engine::UI::Button* button = star != nullptr ? star->GetButton() : nullptr;
        // Giving up here sets Done, so the bot makes no further press until the popup has gone and
        // shown again.
        if (!Pressable(button)) {
            _answer = Answer::Done;
            return {};
        }
        _answer = Answer::Rate;
        _pressAt = now + reaction();
        return Press(*button, now, "Star");
    }
    _answer = Answer::Done;
    Engine::UI::Button* rate = popup->RateButton();
    return Pressable(rate) ? Press(*rate, now, "Rate") : Tap{};
}

MetaSteps::Tap MetaSteps::VisitSettings(double now, const std::function<double()>& reaction) {
    if (_visit == Visit::Done) {
        return {};
    }
    const auto* panel = Engine::FindObjectOfType<UI::SettingsPanel>();
    Engine::UI::Button* settings = panel != nullptr ? panel->SettingsButton() : nullptr;
    if (!Pressable(settings)) {
        // Not in the lobby yet, or the lobby went (a level started) mid-visit: once is enough.
        if (_visit != Visit::NotYet) {
            _visit = Visit::Done;
        }
        return {};
    }
    // These two states wait on something other than the press time, so they are handled before it
    // is checked; the others fall through to the timed presses below.
    switch (_visit) {
    case Visit::NotYet:
        _visit = Visit::Open;
        _pressAt = now + reaction();
        return {};
    case Visit::WaitOpen:
        // The delay starts only once the panel has stopped moving, so the sound button is located
        // at its resting place.
        if (panel->IsActive() && !panel->IsTweening()) {
            _visit = Visit::SoundOff;
            _pressAt = now + reaction();
        }
        return {};
    default:
        break;
    }
    if (now < _pressAt) {
        return {};
    }
    // Drawn before the press, so the following state already has its own delay to wait out.
    _pressAt = now + reaction();
    switch (_visit) {
    case Visit::Open:
        _visit = Visit::WaitOpen;
        return Press(*settings, now, "Settings");
    case Visit::SoundOff:
    case Visit::SoundOn: {
        // One button serves both states: the first press moves to SoundOn, the second to Leave,
        // and together they put the sound back as it was. The state moves on even when the button
        // can't be pressed, so the visit can't stall here.
        _visit = _visit == Visit::SoundOff ? Visit::SoundOn : Visit::Leave;
        Engine::UI::Button* sound = panel->SoundButton();
        return Pressable(sound) ? Press(*sound, now, "Sound") : Tap{};
    }
    case Visit::Leave: {
        _visit = Visit::Done;
        Engine::UI::Button* rateUs = panel->RateUsButton();
        // A player due an automatic prompt gets it after the next win: rating now would end it.
        const auto* popup = Engine::FindObjectOfType<UI::RateUs::RateUsScreen>();
        const bool promptDue = popup != nullptr && popup->ShouldShowRateUs();
        if (!promptDue && UI::SettingsPanel::ShouldShowRateUs() && Pressable(rateUs)) {
            return Press(*rateUs, now, "Rate us");
        }
        // The button that opened the panel also closes it.
        return Press(*settings, now, "Settings");
    }
    default:
        return {};
    }
}

} // namespace App
