#pragma once
// Components of the demo_audio scene: a sound board that plays the game's sound events one after
// another on pooled sound objects, and toggles a looping hydrant spray with smooth pauses.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioEvent.h"
#include "game/audio/LoopSoundPlayer.h"

#include <glm/vec4.hpp>
#include <vector>

namespace Demos {

// Plays `_events` in turn every `_interval` seconds and switches the `_loop` on and off every two
// events. Tile i of `_tiles` stands for event i on screen: it lights up when its event plays and
// plays it when tapped. The `_spray` particles and the `_loopStatus` text follow the loop.
class SoundBoard : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_events", &SoundBoard::_events)
            .Field("_interval", &SoundBoard::_interval)
            .Field("_loop", &SoundBoard::_loop)
            .Field("_tiles", &SoundBoard::_tiles)
            .Field("_idleColor", &SoundBoard::_idleColor)
            .Field("_playColor", &SoundBoard::_playColor)
            .Field("_spray", &SoundBoard::_spray)
            .Field("_loopStatus", &SoundBoard::_loopStatus);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }
    int Played() const { return _played; }
    bool LoopOn() const { return _loopOn; }

private:
    void Start() override;
    void Update() override;
    Engine::Routine PlayInTurn();
    void PlayEvent(std::size_t index);
    void SetLoop(bool on);
    void ShowLoop(bool on);

    std::vector<const Audio::AudioEvent*> _events;
    float _interval = 0.6f;
    Engine::Weak<Sounds::LoopSoundPlayer> _loop;
    std::vector<Engine::Weak<Engine::UI::Button>> _tiles;
    glm::vec4 _idleColor{0.2f, 0.25f, 0.35f, 1.0f};
    glm::vec4 _playColor{0.95f, 0.7f, 0.2f, 1.0f};
    Engine::Weak<Engine::Render::ParticleSystem> _spray;
    Engine::Weak<Engine::UI::Text> _loopStatus;
    std::vector<Engine::Weak<Engine::UI::Image>> _tileImages; // what lights up, per tile
    std::vector<float> _glow; // per tile, 1 when its event just played, fading to 0
    int _played = 0;
    int _lastIndex = -1;
    bool _loopOn = false;
};

// Registers the demo's own components (the app registers the audio types and installs the audio scene).
void RegisterAudioDemo();

} // namespace Demos
