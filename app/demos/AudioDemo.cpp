/*
 * Plays sound events from two sources, a timer routine and taps on tiles, which both go through
 * PlayEvent. PlayEvent counts the event and sets its tile's glow to 1; Update then fades the glow
 * and turns it into a colour. The routine also switches the loop by that shared count, so taps
 * move both the next event and the loop's rhythm.
 */
#include "app/demos/AudioDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "game/audio/AudioEventExt.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace Demos {
namespace {

// Seconds a tile takes to fade back after its event played.
constexpr float GlowSeconds = 0.5f;

} // namespace

void SoundBoard::Start() {
    // Both lists get one entry per tile, before anything can play. Update walks _tileImages but
    // indexes _glow with the same number, so their lengths must stay equal.
    _glow.assign(_tiles.size(), 0.0f);
    _tileImages.assign(_tiles.size(), {});
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        if (Engine::UI::Button* tile = _tiles[i].Get()) {
            // The callback holds `this`, so the subscription must not outlive the board; Own takes
            // it over. The index is captured by value and ties tile i to event i.
            Own(tile->OnClick().Subscribe([this, i] { PlayEvent(i); }));
            // A tile that is unset or has no image leaves an empty entry, which Update passes
            // over.
            _tileImages[i] = tile->Owner().GetComponent<Engine::UI::Image>();
        }
    }
    ShowLoop(false);
    StartRoutine(PlayInTurn());
}

void SoundBoard::Update() {
    // The share of the glow lost in this frame: a frame of 0.1 s takes 0.2, so a full glow is gone
    // after five such frames.
    const float fade = Engine::Time::DeltaTime() / GlowSeconds;
    for (std::size_t i = 0; i < _tileImages.size(); ++i) {
        if (Engine::UI::Image* image = _tileImages[i].Get()) {
            _glow[i] = std::max(0.0f, _glow[i] - fade);
            image->SetColor(glm::mix(_idleColor, _playColor, _glow[i]));
        }
    }
}

Engine::Routine SoundBoard::PlayInTurn() {
    for (;;) {
        co_await Engine::WaitForSeconds(_interval);
        if (!_events.empty()) {
            PlayEvent(static_cast<std::size_t>(_played) % _events.size());
        }
        // The count already includes the event just played: the loop starts after event 1, stops
        // after event 3 and starts again after event 5. It is looked at once per interval, so a
        // tap can carry it past a switching value, and the loop then keeps its state until a later
        // match.
        if (_played % 4 == 1) {
            SetLoop(true);
        } else if (_played % 4 == 3) {
            SetLoop(false);
        }
    }
}

void SoundBoard::PlayEvent(std::size_t index) {
    if (index >= _events.size()) {
        return;
    }
    // Spreads the events over three places along x: indices 0, 1 and 2 give offsets of -1, 0 and
    // 1, and index 3 starts again at -1.
    const glm::vec3 around =
        GetTransform().Position() + glm::vec3(static_cast<float>(index % 3) - 1.0f, 0, 0);
    Audio::AudioEventExt::PoolPlay(_events[index], around, {.NonRepeatIndex = _lastIndex});
    ++_played;
    // There may be more events than tiles; the extra ones are heard but light nothing.
    if (index < _glow.size()) {
        _glow[index] = 1.0f;
    }
}

void SoundBoard::SetLoop(bool on) {
    if (Sounds::LoopSoundPlayer* loop = _loop.Get()) {
        if (on) {
            loop->Play();
        } else {
            loop->SmoothPause();
        }
    }
    ShowLoop(on);
}

// Changes only what is seen, not the sound. Start uses it alone to show the paused state without
// touching the player.
void SoundBoard::ShowLoop(bool on) {
    _loopOn = on;
    if (Engine::Render::ParticleSystem* spray = _spray.Get()) {
        if (on) {
            spray->Play();
        } else {
            spray->Stop();
        }
    }
    if (Engine::UI::Text* status = _loopStatus.Get()) {
        status->SetText(on ? "Hydrant loop: spraying" : "Hydrant loop: paused");
    }
}

void RegisterAudioDemo() {
    Engine::Data::Registry::RegisterComponent<SoundBoard>("SoundBoard");
}

} // namespace Demos
