#pragma once
// A curve of one variable through keys, eased in and out between neighbouring keys (flat at each
// key). Before the first key and after the last it holds their values.
#include <vector>

namespace UI {

struct CurveKey {
    float Time = 0.0f;
    float Value = 0.0f;
    template <class B>
    static void Describe(B& b) {
        b.Field("time", &CurveKey::Time).Field("value", &CurveKey::Value);
    }
};

struct Curve {
    // Keys in increasing time; the default eases from (0, 0) to (1, 1).
    std::vector<CurveKey> Keys{{0.0f, 0.0f}, {1.0f, 1.0f}};

    float Evaluate(float t) const;

    template <class B>
    static void Describe(B& b) {
        b.Field("keys", &Curve::Keys);
    }
};

} // namespace UI
