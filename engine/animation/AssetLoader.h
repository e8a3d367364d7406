#pragma once
// Reads the animation assets under assets/animation/: rigs (*.rig.json), clips (*.clip.json, one
// folder of them per rig), controllers (*.controller.json) and override sets (*.overrides.json).
// Errors name the file and the field: "enemy.controller.json: transitions[2].to: no state is named \"Rn\"".
//
// Formats (rotations are Euler degrees, applied Z, then X, then Y; positions in metres):
//   rig:        {"name", "bones": [{"path": "Hips/LowerSpine", "position": [x,y,z], "rotation": [x,y,z]}]}
//   clip:       {"name", "duration", "loop", "interpolation": "smooth"|"linear",
//                "tracks": [{"bone", "positions": [[t,x,y,z]...], "rotations": [[t,x,y,z]...]}],
//                "events": [{"time", "function", "argument"}]}
//   controller: {"name", "parameters": [{"name", "type": "bool"|"float"|"trigger", "default"}],
//                "defaultState", "states": [{"name", "clip", "speed"}],
//                "transitions": [{"from": state or "*" for any state, "to", "blend", "exitTime",
//                                 "canTransitionToSelf",
//                                 "conditions": [{"parameter", "mode": "if"|"ifNot"|"greater"|"less",
//                                                 "threshold"}]}]}
//   overrides:  {"name", "replacements": {"Idle": "ShieldIdle"}}
// Every object may carry a "comment"; any other unknown field is an error (it is most likely a typo).
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/OverrideSet.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine::Animation {

Result<std::shared_ptr<const Skeleton>> LoadSkeleton(const std::filesystem::path& file);
Result<Clip> LoadClip(const std::filesystem::path& file);
// Every *.clip.json directly in the folder, in file-name order.
Result<std::shared_ptr<const ClipLibrary>> LoadClipLibrary(const std::filesystem::path& folder);
Result<std::shared_ptr<const AnimatorController>> LoadController(const std::filesystem::path& file);
Result<std::shared_ptr<const OverrideSet>> LoadOverrideSet(const std::filesystem::path& file);

// The same from text already in memory; source names the text in error messages.
Result<std::shared_ptr<const Skeleton>> ParseSkeleton(std::string_view text, std::string_view source);
Result<Clip> ParseClip(std::string_view text, std::string_view source);
Result<std::shared_ptr<const AnimatorController>> ParseController(std::string_view text,
                                                                  std::string_view source);
Result<std::shared_ptr<const OverrideSet>> ParseOverrideSet(std::string_view text, std::string_view source);

} // namespace Engine::Animation
