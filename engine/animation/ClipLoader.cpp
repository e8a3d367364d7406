#include "engine/animation/AssetLoader.h"
#include "engine/animation/internal/LoadGuard.h"

#include <algorithm>

namespace Engine::Animation {

using namespace Fields;

namespace {

// A key is [time, x, y, z].
std::pair<float, glm::vec3> Key(const Node& value, const std::string& field) {
    if (!value.IsArray() || value.Items.size() != 4) {
        Fail(field, "a key must be [time, x, y, z]");
    }
    return {Number(value.Items[0], Index(field, 0)),
            {Number(value.Items[1], Index(field, 1)), Number(value.Items[2], Index(field, 2)),
             Number(value.Items[3], Index(field, 3))}};
}

ClipTrack ReadTrack(const Node& value, const std::string& field) {
    const Node& track = Object(value, field);
    CheckKeys(track, {"bone", "positions", "rotations"}, field);
    ClipTrack out;
    out.BonePath = String(Member(track, "bone", field), Join(field, "bone"));
    if (const Node* keys = OptionalMember(track, "positions")) {
        const std::string f = Join(field, "positions");
        for (size_t k = 0; k < Array(*keys, f).Items.size(); ++k) {
            const auto [time, v] = Key((*keys).Items[k], Index(f, k));
            out.Positions.push_back(PositionKey{time, v});
        }
    }
    if (const Node* keys = OptionalMember(track, "rotations")) {
        const std::string f = Join(field, "rotations");
        for (size_t k = 0; k < Array(*keys, f).Items.size(); ++k) {
            const auto [time, v] = Key((*keys).Items[k], Index(f, k));
            out.Rotations.push_back(RotationKey{time, QuatFromEulerDegrees(v)});
        }
    }
    if (out.Positions.empty() && out.Rotations.empty()) {
        Fail(field, "a track needs position or rotation keys");
    }
    return out;
}

} // namespace

Result<Clip> ParseClip(std::string_view text, std::string_view source) {
    return Guard<Clip>(source, [&] {
        const Node root = ParseObject(text);
        CheckKeys(root, {"name", "duration", "loop", "interpolation", "tracks", "events"}, "");
        Clip clip;
        clip.Name = String(Member(root, "name", ""), "name");
        clip.Duration = Number(Member(root, "duration", ""), "duration");
        if (const Node* loop = OptionalMember(root, "loop")) {
            clip.Loop = Bool(*loop, "loop");
        }
        if (const Node* curve = OptionalMember(root, "interpolation")) {
            const std::string value = String(*curve, "interpolation");
            if (value == "linear") {
                clip.Curve = Interpolation::Linear;
            } else if (value != "smooth") {
                Fail("interpolation", "must be \"smooth\" or \"linear\"");
            }
        }
        const Node& tracks = Array(Member(root, "tracks", ""), "tracks");
        for (size_t i = 0; i < tracks.Items.size(); ++i) {
            clip.Tracks.push_back(ReadTrack(tracks.Items[i], Index("tracks", i)));
        }
        if (const Node* events = OptionalMember(root, "events")) {
            for (size_t i = 0; i < Array(*events, "events").Items.size(); ++i) {
                const std::string field = Index("events", i);
                const Node& e = Object((*events).Items[i], field);
                CheckKeys(e, {"time", "function", "argument"}, field);
                ClipEvent event;
                event.Time = Number(Member(e, "time", field), Join(field, "time"));
                event.Function = String(Member(e, "function", field), Join(field, "function"));
                if (const Node* argument = OptionalMember(e, "argument")) {
                    event.Argument = String(*argument, Join(field, "argument"));
                }
                clip.Events.push_back(std::move(event));
            }
        }
        if (const Result<void> valid = ValidateClip(clip); !valid) {
            Fail("", valid.Error());
        }
        return clip;
    });
}

Result<Clip> LoadClip(const std::filesystem::path& file) {
    return LoadFile<Clip>(file, ParseClip);
}

Result<std::shared_ptr<const ClipLibrary>> LoadClipLibrary(const std::filesystem::path& folder) {
    using LibraryResult = Result<std::shared_ptr<const ClipLibrary>>;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".clip.json")) {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        return LibraryResult::Failure(
            fmt::format("{}: the clip folder can't be read ({})", folder.string(), ec.message()));
    }
    std::sort(files.begin(), files.end());
    auto library = std::make_shared<ClipLibrary>();
    for (const auto& file : files) {
        auto clip = LoadClip(file);
        if (!clip) {
            return LibraryResult::Failure(clip.Error());
        }
        if (const Result<void> added = library->Add(std::move(clip.Value())); !added) {
            return LibraryResult::Failure(fmt::format("{}: {}", file.string(), added.Error()));
        }
    }
    return LibraryResult::Success(std::move(library));
}

} // namespace Engine::Animation
