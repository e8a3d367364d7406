/*
 * Ties each asset and component type of the sound code to the name string the data registry knows
 * it by. The strings are separate from the C++ names and carry no namespace, so renaming a class
 * doesn't change them.
 */
#include "game/audio/Registration.h"

#include "engine/data/Registry.h"
#include "game/audio/AudioObject.h"
#include "game/audio/LoopSoundPlayer.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/MusicSettings.h"
#include "game/audio/SimpleAudioEvent.h"

namespace Audio {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterAsset<Events::SimpleAudioEvent>("SimpleAudioEvent");
    Registry::RegisterAsset<Sounds::MusicSettings>("MusicSettings");
    Registry::RegisterComponent<AudioObject>("AudioObject");
    Registry::RegisterComponent<Sounds::LoopSoundPlayer>("LoopSoundPlayer");
    Registry::RegisterComponent<Sounds::MusicPlayer>("MusicPlayer");
}

} // namespace Audio
