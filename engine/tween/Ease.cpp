/*
 * Maps linear progress to eased progress with stateless functions, and converts eases to and from
 * their names. Evaluate handles everything outside the open range (0, 1) before its switch, so the
 * helper curves only see values strictly between the ends. Both name lookups treat an enumerator's
 * value as its index in one shared table, so the enum and that table must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Engine::Tween {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

constexpr const auto& Names = EaseNames;

float InBack(float t) {
    constexpr float s = BackOvershoot;
    // Negative until t reaches s / (s + 1), about 0.63, which is the dip below the start; at t = 1
    // the bracket is 1 and so is the result.
    return t * t * ((s + 1.f) * t - s);
}

// InBack mirrored, equal to 1 - InBack(1 - t), so it rises above 1 from about t = 0.37 and then
// settles back.
float OutBack(float t) {
    constexpr float s = BackOvershoot;
    const float u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}

float InOutBack(float t) {
    // Penner's in-out overshoot: 1.525 times the one-sided value, so each half dips as far.
    constexpr float s = BackOvershoot * 1.525f;
    if (t < 0.5f) {
        const float u = 2.f * t;
        return 0.5f * (u * u * ((s + 1.f) * u - s));
    }
    // The second half runs u from -1 to 0. At t = 0.5 it gives 0.5 * (-1 + 2) = 0.5, the value the
    // first half approaches, so there is no jump.
    const float u = 2.f * t - 2.f;
    return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
}

// A sine under an envelope that grows from 2^-10 to 1. The quarter-period shift puts the sine at
// -1 when u = 0, so the curve arrives at 1. At t = 0 the formula would leave about -0.0005, which
// is why the exact start has to come from Evaluate.
float InElastic(float t) {
    constexpr float p = ElasticPeriod;
    constexpr float shift = p / 4.f;
    const float u = t - 1.f;
    return -std::exp2(10.f * u) * std::sin((u - shift) * 2.f * Pi / p);
}

float OutElastic(float t) {
    constexpr float p = ElasticPeriod;
    constexpr float shift = p / 4.f;
    return std::exp2(-10.f * t) * std::sin((t - shift) * 2.f * Pi / p) + 1.f;
}

float InOutElastic(float t) {
    constexpr float p = ElasticPeriod * 1.5f;
    constexpr float shift = p / 4.f;
    // u runs from -1 to 1 and the envelope peaks in the middle. At u = 0 the sine is -1, so both
    // branches give 0.5 and the halves join.
    const float u = 2.f * t - 1.f;
    if (u < 0.f) {
        return -0.5f * std::exp2(10.f * u) * std::sin((u - shift) * 2.f * Pi / p);
    }
    return 0.5f * std::exp2(-10.f * u) * std::sin((u - shift) * 2.f * Pi / p) + 1.f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Negated on purpose: `t <= 0.f` is false for NaN and would let it through to the curves.
    if (!(t > 0.f)) {
        return 0.f; // also NaN
    }
    if (t >= 1.f) {
        return 1.f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.f - t);
    case Ease::InOutQuad:
        if (t < 0.5f) {
            return 2.f * t * t;
        } else {
            // u falls from 1 at the middle to 0 at the end, mirroring the first half: t = 0.25
            // gives 0.125 and t = 0.75 gives 1 - 0.5 * 0.25 = 0.875.
            const float u = 2.f - 2.f * t;
            return 1.f - 0.5f * u * u;
        }
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.f - t;
        return 1.f - u * u * u;
    }
    case Ease::InOutCubic:
        if (t < 0.5f) {
            return 4.f * t * t * t;
        } else {
            const float u = 2.f - 2.f * t;
            return 1.f - 0.5f * u * u * u;
        }
    case Ease::InSine:
        return 1.f - std::cos(t * 0.5f * Pi);
    case Ease::OutSine:
        return std::sin(t * 0.5f * Pi);
    case Ease::InOutSine:
        return 0.5f * (1.f - std::cos(Pi * t));
    case Ease::InBack:
        return InBack(t);
    case Ease::OutBack:
        return OutBack(t);
    case Ease::InOutBack:
        return InOutBack(t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    }
    return t; // a value outside the enum eases linearly
}

std::string_view Name(Ease ease) {
    // The index is unsigned, so the single upper bound check covers every value outside the table.
    const auto index = static_cast<std::size_t>(ease);
    return index < Names.size() ? Names[index] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

} // namespace Engine::Tween
