/*
 * Turns clip JSON into Clip values and a folder of such files into a ClipLibrary. ParseClip walks
 * the node tree through one Reader, which the helpers share and which gathers failures, so reading
 * carries on past a bad field and Finish settles the outcome at the end. LoadClipLibrary lists the
 * folder, then reads, parses and adds file by file, and gives up at the first failure.
 */
#include "engine/animation/AssetLoader.h"
#include "engine/animation/internal/Fields.h"
#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine::Animation {

using namespace Fields;

namespace {

// A key is [time, x, y, z].
std::pair<float, glm::vec3> Key(Reader& r, const Node& value, const std::string& field) {
    // The size is checked before the items are indexed. A malformed key comes back as zeros, which
    // do no harm because the recorded failure already dooms the clip.
    if (!value.IsArray() || value.Items.size() != 4) {
        r.Fail(field, "a key must be [time, x, y, z]");
        return {};
    }
    return {r.Number(value.Items[0], Index(field, 0)),
            {r.Number(value.Items[1], Index(field, 1)), r.Number(value.Items[2], Index(field, 2)),
             r.Number(value.Items[3], Index(field, 3))}};
}

// Field paths are built up on the way down, so a bad number in a key is reported as, say,
// tracks[1].positions[0][2].
ClipTrack ReadTrack(Reader& r, const Node& value, const std::string& field) {
    const Node& track = r.Object(value, field);
    r.CheckKeys(track, {"bone", "positions", "rotations"}, field);
    ClipTrack out;
    out.BonePath = r.String(r.Member(track, "bone", field), Join(field, "bone"));
    if (const Node* keys = OptionalMember(track, "positions")) {
        const std::string f = Join(field, "positions");
        const std::vector<Node>& items = r.Array(*keys, f);
        for (size_t k = 0; k < items.size(); ++k) {
            const auto [time, v] = Key(r, items[k], Index(f, k));
            out.Positions.push_back(PositionKey{time, v});
        }
    }
    if (const Node* keys = OptionalMember(track, "rotations")) {
        const std::string f = Join(field, "rotations");
        const std::vector<Node>& items = r.Array(*keys, f);
        for (size_t k = 0; k < items.size(); ++k) {
            const auto [time, v] = Key(r, items[k], Index(f, k));
            // Angles become quaternions key by key, so interpolation never sees the degrees: keys
            // of 0 and 360 about one axis are the same rotation and give no spin between them. A
            // full turn needs keys in between.
            out.Rotations.push_back(RotationKey{time, QuatFromEulerDegrees(v)});
        }
    }
    // Each list is optional on its own, but a track with neither would animate nothing.
    if (out.Positions.empty() && out.Rotations.empty()) {
        r.Fail(field, "a track needs position or rotation keys");
    }
    return out;
}

} // namespace

Result<Clip> ParseClip(std::string_view text, std::string_view source) {
    Reader r;
    const Node root = r.ParseObject(text);
    r.CheckKeys(root, {"name", "duration", "loop", "interpolation", "tracks", "events"}, "");
    Clip clip;
    clip.Name = r.String(r.Member(root, "name", ""), "name");
    clip.Duration = r.Number(r.Member(root, "duration", ""), "duration");
    if (const Node* loop = OptionalMember(root, "loop")) {
        clip.Loop = r.Bool(*loop, "loop");
    }
    if (const Node* curve = OptionalMember(root, "interpolation")) {
        const std::string value = r.String(*curve, "interpolation");
        if (value == "linear") {
            // An absent field and an explicit "smooth" both keep the default set in Clip.
            clip.Curve = Interpolation::Linear;
        } else if (value != "smooth") {
            r.Fail("interpolation", "must be \"smooth\" or \"linear\"");
        }
    }
    const std::vector<Node>& tracks = r.Array(r.Member(root, "tracks", ""), "tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
        clip.Tracks.push_back(ReadTrack(r, tracks[i], Index("tracks", i)));
    }
    if (const Node* events = OptionalMember(root, "events")) {
        const std::vector<Node>& items = r.Array(*events, "events");
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string field = Index("events", i);
            const Node& e = r.Object(items[i], field);
            r.CheckKeys(e, {"time", "function", "argument"}, field);
            ClipEvent event;
            event.Time = r.Number(r.Member(e, "time", field), Join(field, "time"));
            event.Function = r.String(r.Member(e, "function", field), Join(field, "function"));
            if (const Node* argument = OptionalMember(e, "argument")) {
                event.Argument = r.String(*argument, Join(field, "argument"));
            }
            clip.Events.push_back(std::move(event));
        }
    }
    // Checks that span several fields wait until every field was read cleanly; otherwise
    // placeholder values would cause misleading follow-on errors. The message from ValidateClip
    // already names its field, hence the empty one here.
    if (!r.Failed()) {
        if (const Result<void> valid = ValidateClip(clip); !valid) {
            r.Fail("", valid.Error());
        }
    }
    return r.Finish(source, std::move(clip));
}

// Returns either the whole library or an error, not a partly filled library.
Result<std::unique_ptr<ClipLibrary>> LoadClipLibrary(const std::string& folder) {
    using LibraryResult = Result<std::unique_ptr<ClipLibrary>>;
    const auto files = Data::AssetDatabase::ListFolder(folder, ".clip.json");
    if (!files) {
        return LibraryResult::Failure(files.Error());
    }
    auto library = std::make_unique<ClipLibrary>();
    for (const std::string& file : files.Value()) {
        const auto text = Data::AssetDatabase::ReadFile(file);
        if (!text) {
            return LibraryResult::Failure(text.Error());
        }
        // The file name goes in as the source, so a parse error needs no prefix here, unlike the
        // error from Add.
        auto clip = ParseClip(text.Value(), file);
        if (!clip) {
            return LibraryResult::Failure(clip.Error());
        }
        // ParseClip has already validated the clip, so what can still fail here is a name that two
        // files share.
        if (const Result<void> added = library->Add(std::move(clip.Value())); !added) {
            return LibraryResult::Failure(fmt::format("{}: {}", file, added.Error()));
        }
    }
    return LibraryResult::Success(std::move(library));
}

} // namespace Engine::Animation
