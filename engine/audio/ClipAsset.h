#pragma once
// A sound file as a database asset: its decoded PCM, read once when the file loads. The audio
// system makes its playable clip from it on first use, and again after the system was remade.
#include "engine/audio/ClipDecoder.h"
#include "engine/data/Asset.h"
#include "engine/data/AssetDatabase.h"

#include <memory>
#include <string>

namespace Engine::Audio {

class ClipAsset : public Data::Asset {
public:
    DecodedClip Pcm;
};

// The database's loader for ".wav" (and Ogg data under that ending); a failure names the file.
Result<std::unique_ptr<Data::Asset>> LoadClipAsset(const std::string& path);

// Where the clip of that name is found under the asset roots.
std::string ClipPath(const std::string& name);

} // namespace Engine::Audio
