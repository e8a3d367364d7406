/*
 * Turns a colour into four named values and back, using the same four keys in both directions.
 */
#include "game/profile/ColorSerializationSurrogate.h"

namespace Profile::Surrogates {

void ColorSerializationSurrogate::GetObjectData(const Color& color, Nrbf::SerializationInfo& info) const {
    info.AddValue(R, color.r);
    info.AddValue(G, color.g);
    info.AddValue(B, color.b);
    info.AddValue(A, color.a);
}

std::optional<Color> ColorSerializationSurrogate::SetObjectData(const Nrbf::SerializationInfo& info) const {
    const auto r = info.GetSingle(R);
    const auto g = info.GetSingle(G);
    const auto b = info.GetSingle(B);
    const auto a = info.GetSingle(A);
    // One component without a value rejects the whole colour, so a partly filled one is never
    // returned.
    if (!r || !g || !b || !a) {
        return std::nullopt;
    }
    return Color(*r, *g, *b, *a);
}

} // namespace Profile::Surrogates
