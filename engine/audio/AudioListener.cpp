/*
 * Makes the listener enabled last the current one, until it is disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioScene.h"

namespace Engine {

void AudioListener::OnEnable() {
    Audio::AudioScene::SetListener(this);
}

void AudioListener::OnDisable() {
    Audio::AudioScene::ClearListener(*this);
}

} // namespace Engine
