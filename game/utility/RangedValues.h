#pragma once
// Authored value records for a range. The fields keep their authored names, which the
// data loader matches: MinValue, MaxValue (the chosen range) and _rangeMin, _rangeMax (the bounds of
// the authoring slider, no run-time meaning). Markers, editor helpers and gizmos that only shape the
// authoring tools have no counterpart here.
#include "engine/core/Result.h"

namespace Utility {

struct RangedFloat {
    float MinValue = 0.f;
    float MaxValue = 0.f;
    float _rangeMin = 0.f;
    float _rangeMax = 0.f;

    // Authored as {"MinValue": .., "MaxValue": .., "_rangeMin": .., "_rangeMax": ..}, each optional.
    template <class B>
    static void Describe(B& b) {
        b.Field("MinValue", &RangedFloat::MinValue)
            .Field("MaxValue", &RangedFloat::MaxValue)
            .Field("_rangeMin", &RangedFloat::_rangeMin)
            .Field("_rangeMax", &RangedFloat::_rangeMax);
    }
    Engine::Result<void> Validate() const {
        if (MinValue > MaxValue) {
            return Engine::Result<void>::Failure("MinValue is above MaxValue");
        }
        return Engine::Result<void>::Success();
    }

    constexpr RangedFloat() = default;
    constexpr RangedFloat(float minValue, float maxValue, float rangeMin, float rangeMax)
        : MinValue(minValue), MaxValue(maxValue), _rangeMin(rangeMin), _rangeMax(rangeMax) {}

    constexpr float Min() const { return MinValue; }
    constexpr void SetMin(float value) { MinValue = value; }
    constexpr float Max() const { return MaxValue; }
    constexpr void SetMax(float value) { MaxValue = value; }

    // Uniform in [MinValue, MaxValue], both ends included, from the engine's shared random source.
    float Roll() const;

    friend constexpr bool operator==(const RangedFloat&, const RangedFloat&) = default;
};

struct RangedInt {
    int MinValue = 0;
    int MaxValue = 0;
    int _rangeMin = 0;
    int _rangeMax = 0;

    template <class B>
    static void Describe(B& b) {
        b.Field("MinValue", &RangedInt::MinValue)
            .Field("MaxValue", &RangedInt::MaxValue)
            .Field("_rangeMin", &RangedInt::_rangeMin)
            .Field("_rangeMax", &RangedInt::_rangeMax);
    }
    Engine::Result<void> Validate() const {
        if (MinValue > MaxValue) {
            return Engine::Result<void>::Failure("MinValue is above MaxValue");
        }
        return Engine::Result<void>::Success();
    }

    constexpr RangedInt() = default;
    constexpr RangedInt(int minValue, int maxValue, int rangeMin, int rangeMax)
        : MinValue(minValue), MaxValue(maxValue), _rangeMin(rangeMin), _rangeMax(rangeMax) {}

    constexpr int Min() const { return MinValue; }
    constexpr void SetMin(int value) { MinValue = value; }
    constexpr int Max() const { return MaxValue; }
    constexpr void SetMax(int value) { MaxValue = value; }

    friend constexpr bool operator==(const RangedInt&, const RangedInt&) = default;
};

} // namespace Utility
