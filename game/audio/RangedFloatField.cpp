/*
 * Reads a ranged value member by member into the caller's object, so members absent from the data
 * keep the values it already had. Unknown names, unreadable numbers and reversed bounds make the
 * read fail.
 */
#include "game/audio/RangedFloatField.h"

namespace Engine::Data {

bool FieldCodec<Utility::RangedFloat>::Read(const Node& n, Utility::RangedFloat& out, LoadContext& ctx) {
    if (!ExpectKind(n, Node::Kind::Object, ctx)) {
        return false;
    }
    // Kept so that an error names the full path, such as Volume.MinValue, and so that the path can
    // be put back after the loop.
    const std::string outer = ctx.Field;
    for (const auto& [key, value] : n.Members) {
        float* target = key == "MinValue"    ? &out.MinValue
                        : key == "MaxValue"  ? &out.MaxValue
                        : key == "_rangeMin" ? &out._rangeMin
                        : key == "_rangeMax" ? &out._rangeMax
                                             : nullptr;
        ctx.Field = outer + "." + key;
        if (target == nullptr) {
            return ctx.Fail("unknown member of a ranged value");
        }
        if (!FieldCodec<float>::Read(value, *target, ctx)) {
            return false;
        }
    }
    ctx.Field = outer;
    // Checked after the loop because members come in any order and may be absent: if out holds
    // 0.95 to 1.0, data with only a MaxValue of 0.5 fails.
    if (out.MinValue > out.MaxValue) {
        return ctx.Fail("MinValue is above MaxValue");
    }
    return true;
}

} // namespace Engine::Data
