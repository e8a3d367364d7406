#include "app/demos/AudioDemo.h"

#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "game/audio/AudioEventExt.h"

#include <glm/vec3.hpp>

namespace Demos {

void SoundBoard::Start() {
    StartRoutine(PlayInTurn());
}

Engine::Routine SoundBoard::PlayInTurn() {
    for (;;) {
        co_await Engine::WaitForSeconds(_interval);
        if (!_events.empty()) {
            const std::size_t index = static_cast<std::size_t>(_played) % _events.size();
            const glm::vec3 around =
                GetTransform().Position() + glm::vec3(static_cast<float>(index % 3) - 1.0f, 0, 0);
            Audio::AudioEventExt::PoolPlay(_events[index], around, {.NonRepeatIndex = _lastIndex});
            ++_played;
        }
        if (Sounds::LoopSoundPlayer* loop = _loop.Get()) {
            if (_played % 4 == 1) {
                loop->Play();
            } else if (_played % 4 == 3) {
                loop->SmoothPause();
            }
        }
    }
}

void RegisterAudioDemo() {
    Engine::Data::Registry::RegisterComponent<SoundBoard>("SoundBoard");
}

} // namespace Demos
