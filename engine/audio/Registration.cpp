/*
 * Ties audio into the data layer: two component types under the names given here, and
 * LoadClipAsset as the loader for files ending in .wav.
 */
#include "engine/audio/Registration.h"

#include "engine/audio/AudioFieldCodecs.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipAsset.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"

namespace Engine::Audio {

void RegisterTypes() {
    Data::Registry::RegisterComponent<AudioSource>("AudioSource");
    Data::Registry::RegisterComponent<AudioListener>("AudioListener");
    Data::AssetDatabase::RegisterLoader(".wav", LoadClipAsset);
}

} // namespace Engine::Audio
