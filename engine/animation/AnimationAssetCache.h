#pragma once
// Animation files loaded once per process and shared by every animator that names them, so a
// hundred enemies hold one copy of their rig, controller and clips.
//
// Paths are relative to the asset root (Engine::Data::AssetDatabase::Root()) and may not leave it:
// "animation/Enemy.controller.json", "animation/humanoid/clips" (a folder of *.clip.json).
// Failures are not cached, so a fixed file loads on the next request. Changing the asset root
// drops the cache. Look-ups of a path already loaded do not allocate.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/OverrideSet.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Result.h"

#include <memory>
#include <string_view>

namespace Engine::Animation {

Result<std::shared_ptr<const Skeleton>> LoadCachedSkeleton(std::string_view path);
Result<std::shared_ptr<const AnimatorController>> LoadCachedController(std::string_view path);
Result<std::shared_ptr<const ClipLibrary>> LoadCachedClipLibrary(std::string_view folder);
Result<std::shared_ptr<const OverrideSet>> LoadCachedOverrideSet(std::string_view path);

// Number of files and folders held; for tests and tools.
int CachedAnimationAssetCount();
// Forgets every cached asset; animators built from them keep their own shares. Not during a frame.
void ClearAnimationAssetCache();

} // namespace Engine::Animation
