#include "engine/audio/AudioFieldCodecs.h"

#include "engine/audio/AudioScene.h"

namespace Engine::Data {

bool FieldCodec<Engine::Audio::ClipRef>::Read(const Node& n, Engine::Audio::ClipRef& out, LoadContext& ctx) {
    if (n.IsNull()) {
        out = {};
        return true;
    }
    if (!ExpectKind(n, Node::Kind::String, ctx)) {
        return false;
    }
    if (!n.String.empty()) {
        if (const Result<Engine::Audio::ClipHandle> clip = Engine::Audio::AudioScene::Clip(n.String); !clip) {
            return ctx.Fail(clip.Error());
        }
    }
    out = Engine::Audio::ClipRef(n.String);
    return true;
}

bool FieldCodec<Engine::Audio::MixerGroupRef>::Read(const Node& n, Engine::Audio::MixerGroupRef& out,
                                                    LoadContext& ctx) {
    if (n.IsNull()) {
        out = {};
        return true;
    }
    if (!ExpectKind(n, Node::Kind::String, ctx)) {
        return false;
    }
    if (!n.String.empty() && Engine::Audio::AudioScene::System().FindMixerGroup(n.String).IsNone()) {
        return ctx.Fail("no mixer group '" + n.String + "' (the groups are \"Music\" and \"Effects\")");
    }
    out = Engine::Audio::MixerGroupRef(n.String);
    return true;
}

} // namespace Engine::Data
