#pragma once
// A model's own animations as clips of the engine's rig: "models/HandsDefault.glb/clips" is the
// clip library of that file's animations, for an Animator's "_clips" field (a file asset of the
// database, loaded through the model).
//
// Each animation becomes a clip of its name; a channel's node becomes the track of its bone path
// (a joint's path in its skin, "LeftForearm/LeftHand"; another node's path of names from its
// root). Translation and rotation channels become position and rotation keys; step keys hold
// their value up to the next key. The rigs have no scale, so a scale channel must stay at 1. A clip
// loops when every channel runs from 0 to its end and ends where it starts (an idle, a sway);
// otherwise it plays once and holds its last pose.
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Result.h"

#include <memory>

namespace Engine::Render {
struct ModelData;
}

namespace Engine::Animation {

Result<std::unique_ptr<ClipLibrary>> ClipsFromModel(const Render::ModelData& model);

} // namespace Engine::Animation
