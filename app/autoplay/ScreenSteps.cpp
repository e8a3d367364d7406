#include "app/autoplay/ScreenSteps.h"

#include "app/autoplay/BotRandom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/FailScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/WinScreen.h"

namespace App {
namespace {

// A tap is held this long: well inside a click.
constexpr double TapSeconds = 0.06;
// How often the bot goes back to the lobby from the win screen instead of continuing.
constexpr float BackToLobbyShare = 0.25f;
// A person watches the leaderboard climb before going on, and reads the fail screen a moment.
constexpr double WinLookSeconds = 3.0;
constexpr double FailLookSeconds = 1.0;

bool Pressable(const Engine::UI::Button* button) {
    return button != nullptr && button->Owner().ActiveInHierarchy() && button->IsInteractable();
}

} // namespace

Engine::UI::Button* ScreenSteps::Wanted(const char*& name) {
    if (const auto* fail = Engine::FindObjectOfType<UI::Screens::FailScreen>();
        fail != nullptr && fail->IsActive() && Pressable(fail->RestartButton())) {
        name = "Restart";
        return fail->RestartButton();
    }
    if (const auto* win = Engine::FindObjectOfType<UI::Screens::WinScreen>();
        win != nullptr && win->IsActive()) {
        // The choice between the two is drawn once, when the screen shows.
        if (_waitingFor.Get() == win->BackToLobbyButton() && Pressable(win->BackToLobbyButton())) {
            name = "back to lobby";
            return win->BackToLobbyButton();
        }
        if (Pressable(win->ContinueButton())) {
            name = "Continue";
            return win->ContinueButton();
        }
    }
    if (const auto* lobby = Engine::FindObjectOfType<UI::Screens::LobbyScreen>();
        lobby != nullptr && lobby->CanStart() && Pressable(lobby->PlayButton())) {
        name = "Play";
        return lobby->PlayButton();
    }
    return nullptr;
}

ScreenSteps::Tap ScreenSteps::Step(double now, const std::function<double()>& reaction) {
    if (_down) {
        if (now < _liftAt) {
            return {};
        }
        _down = false;
        return {Tap::Kind::Up, _at};
    }
    const char* name = "";
    Engine::UI::Button* button = Wanted(name);
    if (button == nullptr) {
        _waitingFor.Reset();
        return {};
    }
    if (button != _waitingFor.Get()) {
        _waitingFor.Reset(button);
        _pressAt = now + reaction();
        if (const auto* win = Engine::FindObjectOfType<UI::Screens::WinScreen>();
            win != nullptr && button == win->ContinueButton()) {
            _pressAt += WinLookSeconds;
            // Now and then the other button.
            if (Pressable(win->BackToLobbyButton()) && BotRandom::Range(0.0f, 1.0f) < BackToLobbyShare) {
                _waitingFor.Reset(win->BackToLobbyButton());
            }
        } else if (const auto* fail = Engine::FindObjectOfType<UI::Screens::FailScreen>();
                   fail != nullptr && button == fail->RestartButton()) {
            _pressAt += FailLookSeconds;
        }
        return {};
    }
    if (now < _pressAt) {
        return {};
    }
    const auto* rect = button->Owner().GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    const Engine::UI::UiRect screen = rect->ScreenRect();
    _at = screen.Min() + screen.Size() * 0.5f;
    _down = true;
    _liftAt = now + TapSeconds;
    _waitingFor.Reset(); // the next screen's button waits its own delay
    Engine::Log::Info("autoplay: presses {}", name);
    return {Tap::Kind::Down, _at};
}

} // namespace App
