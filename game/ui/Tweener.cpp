/*
 * Holds the single-value tween step and the reader that turns a data node into a TweenType. The
 * reader takes a name or a number, and a failed read leaves `out` unchanged.
 */
#include "game/ui/Tweener.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace UI {

float TweenValue(TweenType type, float from, float to, float t) {
    switch (type) {
    case TweenType::MoveTowards:
        // Gives the target itself once it is within reach, so a step can't overshoot: toward 10
        // with t = 3, 2 becomes 5 and 8 becomes 10.
        if (std::abs(to - from) <= t) {
            return to;
        }
        return from + (to > from ? t : -t);
    case TweenType::Lerp:
        return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
    default:
        Engine::Log::Error("TweenValue: tween type {} is not supported for single values",
                           static_cast<int>(type));
        return to;
    }
}

} // namespace UI

bool Engine::Data::FieldCodec<::UI::TweenType>::Read(const Node& n, ::UI::TweenType& out, LoadContext& ctx) {
    struct Named {
        std::string_view Name;
        UI::TweenType Value;
    };
    // Both lookups below use this table, so a new enumerator can't be read by name or number until
    // it has a row here.
    static constexpr Named names[] = {{"MoveTowards", UI::TweenType::MoveTowards},
                                      {"Lerp", UI::TweenType::Lerp},
                                      {"InOutBack", UI::TweenType::InOutBack},
                                      {"CustomCurve", UI::TweenType::CustomCurve}};
    // A string is matched only as an exact name, so a number written as a string fails.
    if (n.Type == Node::Kind::String) {
        for (const Named& named : names) {
            if (named.Name == n.String) {
                out = named.Value;
                return true;
            }
        }
        return ctx.Fail("unknown tween type '" + n.String + "'");
    }
    int v = 0;
    if (!FieldCodec<int>::Read(n, v, ctx)) {
        return false;
    }
    // Checked against the table rather than cast, as the numbers have gaps: 5 reads as InOutBack,
    // 3 fails.
    for (const Named& named : names) {
        if (static_cast<int>(named.Value) == v) {
            out = named.Value;
            return true;
        }
    }
    return ctx.Fail("unknown tween type " + std::to_string(v));
}
