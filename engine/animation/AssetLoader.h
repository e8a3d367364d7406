#pragma once
// Reads the animation assets under assets/animation/: rigs (*.rig.json), clips (*.clip.json, one
// folder named "clips" of them per rig), controllers (*.controller.json) and override sets
// (*.overrides.json). RegisterTypes() hands these readers to the asset database, which loads each
// file once and owns it; components name them by path in typed fields.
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

#include <memory>
#include <string>
#include <string_view>

namespace Engine::Animation {

// From text; source names the text in error messages.
Result<std::unique_ptr<Skeleton>> ParseSkeleton(std::string_view text, std::string_view source);
Result<Clip> ParseClip(std::string_view text, std::string_view source);
Result<std::unique_ptr<AnimatorController>> ParseController(std::string_view text, std::string_view source);
Result<std::unique_ptr<OverrideSet>> ParseOverrideSet(std::string_view text, std::string_view source);

// Every *.clip.json directly in a folder under the asset root, in file-name order.
Result<std::unique_ptr<ClipLibrary>> LoadClipLibrary(const std::string& folder);

} // namespace Engine::Animation
