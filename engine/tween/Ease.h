#pragma once
// Easing curves for tweens: Evaluate(ease, t) maps a tween's linear progress t in [0, 1] to its
// eased progress. Every ease starts at exactly 0 and ends at exactly 1; Back and Elastic leave
// [0, 1] in between (overshoot), the others stay inside it. Standalone: no other engine module.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine::Tween {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

inline constexpr int EaseCount = 16;

// The enumerators' names in value order, as data files spell them.
inline constexpr std::array<std::string_view, EaseCount> EaseNames = {
    "Linear",  "InQuad",    "OutQuad", "InOutQuad", "InCubic",   "OutCubic",  "InOutCubic", "InSine",
    "OutSine", "InOutSine", "InBack",  "OutBack",   "InOutBack", "InElastic", "OutElastic", "InOutElastic"};

// The ease of a tween that names none: OutQuad (fast start, gentle stop).
inline constexpr Ease DefaultEase = Ease::OutQuad;

// How far the Back eases pull past their ends: InBack dips to about -0.1, OutBack peaks at about 1.1.
inline constexpr float BackOvershoot = 1.70158f;
// The Elastic eases oscillate with period 0.3 (0.45 for InOutElastic) and amplitude 1.
inline constexpr float ElasticPeriod = 0.3f;

// t outside [0, 1] is clamped first, so the ends are exact: Evaluate(e, 0) == 0, Evaluate(e, 1) == 1.
// A NaN t gives 0.
float Evaluate(Ease ease, float t);

// The enumerator's name ("OutQuad"), for data files and logs; empty for a value outside the enum.
std::string_view Name(Ease ease);
// The ease with that exact name, or none.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace Engine::Tween
