#pragma once
// Components of the demo_audio scene: a sound board that plays the game's sound events one after
// another on pooled sound objects, and toggles a looping hydrant spray with smooth pauses.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/audio/AudioEvent.h"
#include "game/audio/LoopSoundPlayer.h"

#include <vector>

namespace Demos {

class SoundBoard : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_events", &SoundBoard::_events)
            .Field("_interval", &SoundBoard::_interval)
            .Field("_loop", &SoundBoard::_loop);
    }
    int Played() const { return _played; }

private:
    void Start() override;
    Engine::Routine PlayInTurn();

    std::vector<const Audio::AudioEvent*> _events;
    float _interval = 0.6f;
    Engine::Weak<Sounds::LoopSoundPlayer> _loop;
    int _played = 0;
    int _lastIndex = -1;
};

// Registers the demo's own components (the app registers the audio types and installs the audio scene).
void RegisterAudioDemo();

} // namespace Demos
