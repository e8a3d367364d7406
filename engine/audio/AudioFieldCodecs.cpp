/*
 * Turns authored strings into clip and mixer group references, checking them against the asset
 * database and the audio scene as the data is read. Null and empty strings are accepted without
 * any lookup. Both readers assign the output only on success, so after a failure the field keeps
 * the value it had.
 */
#include "engine/audio/AudioFieldCodecs.h"

#include "engine/audio/AudioScene.h"
#include "engine/audio/ClipAsset.h"
#include "engine/data/AssetDatabase.h"

namespace Engine::Data {
namespace {

// Clip names become file names: only plain names, so data can't point anywhere else.
bool IsClipName(const std::string& name) {
    // An empty name would pass this loop, so the caller handles it first. "hit_01" passes, while
    // "sfx/hit" fails at the slash and "hit.wav" at the dot.
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

bool FieldCodec<Engine::Audio::ClipRef>::Read(const Node& n, Engine::Audio::ClipRef& out, LoadContext& ctx) {
    if (n.IsNull()) {
        out = {};
        return true;
    }
    if (!ExpectKind(n, Node::Kind::String, ctx)) {
        return false;
    }
    if (n.String.empty()) {
        out = {};
        return true;
    }
    if (!IsClipName(n.String)) {
        return ctx.Fail("'" + n.String + "' is not a clip name (letters, digits, '_' and '-' only)");
    }
    const std::string path = Engine::Audio::ClipPath(n.String);
    const Result<const Engine::Audio::ClipAsset*> clip = AssetDatabase::Load<Engine::Audio::ClipAsset>(path);
    if (!clip) {
        return ctx.Fail("clip '" + n.String + "' can't be loaded: " + clip.Error());
    }
    // Made in the system now, so the first play doesn't allocate and an unplayable file fails here.
    if (const Result<Engine::Audio::ClipHandle> made = Engine::Audio::AudioScene::Clip(*clip.Value());
        !made) {
        return ctx.Fail(made.Error());
    }
    // The reference is built from the asset; the handle made above serves here only to detect
    // failure.
    out = Engine::Audio::ClipRef(clip.Value());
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
    // Only a non-empty name that matches no group fails; an empty one skips the lookup and is
    // stored as it is.
    if (!n.String.empty() && Engine::Audio::AudioScene::System().FindMixerGroup(n.String).IsNone()) {
        return ctx.Fail("no mixer group '" + n.String + "' (the groups are \"Music\" and \"Effects\")");
    }
    out = Engine::Audio::MixerGroupRef(n.String);
    return true;
}

} // namespace Engine::Data
