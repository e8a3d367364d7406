/*
 * Checks the animation loader at two levels. A table of malformed texts goes straight to the
 * parsers, with no file involved, and each resulting error must contain a given fragment. The
 * fixture tests then write real files into a temporary asset root and load them through the asset
 * database, which adds folder loading, missing files and type mismatches. The database is static
 * state shared by the whole process, so the fixture resets it around each test and again before
 * each load.
 */
#include "engine/animation/AssetLoader.h"
#include "engine/animation/Registration.h"
#include "engine/data/AssetDatabase.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Engine::Animation;
using Engine::Result;
using Engine::Data::AssetDatabase;

// One row of the error table. Kind selects the parser and also forms the reported file name;
// Expected is a fragment of the error, not the whole message, so the wording around it may change
// freely.
struct BadData {
    const char* Kind;
    const char* Text;
    const char* Expected;
};

// Runs the parser that belongs to the row's kind and returns its error text. The source name is
// built from the kind, so "rig" is reported as "rig.json" and the table can check the file prefix
// too. Any kind other than the three tested here is parsed as an override set, so a new kind needs
// its own branch.
std::string ParseError(const BadData& c) {
    const std::string kind = c.Kind;
    const std::string source = kind + ".json";
    if (kind == "rig") {
        return ParseSkeleton(c.Text, source).Error();
    }
    if (kind == "clip") {
        return ParseClip(c.Text, source).Error();
    }
    if (kind == "controller") {
        return ParseController(c.Text, source).Error();
    }
    return ParseOverrideSet(c.Text, source).Error();
}

TEST(AnimationLoader, ErrorsNameTheFileAndTheField) {
    // Each text is meant to break one rule, so that the reported field is unambiguous. Positions
    // are counted from 1: in the second row the third line is two spaces, then "bones": [,] and
    // its stray comma stands at column 13. List indices in field paths count from 0, so bones[1]
    // is the second bone.
    const BadData cases[] = {
        {"rig", "{", "rig.json: not valid JSON"},
        {"rig", "{\n  \"name\": \"R\",\n  \"bones\": [,]\n}", "line 3, column 13"},
        {"rig", "[]", "rig.json: the file must hold a JSON object"},
        {"rig", R"({"name":"R","bones":[{"path":"A/B"}]})", "rig.json: bones[0].path: the parent of \"A/B\""},
        {"rig", R"({"name":"R","bones":[{"path":"A","position":[0,1]}]})",
         "rig.json: bones[0].position: must be a list of three numbers"},
        {"rig", R"({"name":"R","bones":[{"path":"A","postion":[0,1,0]}]})",
         "rig.json: bones[0].postion: unknown field"},
        {"rig", R"({"name":"R","bones":[{"path":"A"},{"path":"A"}]})",
         "bones[1].path: \"A\" is listed twice"},
        {"clip", R"({"name":"C","tracks":[]})", "clip.json: duration: missing"},
        {"clip", R"({"name":"C","duration":0,"tracks":[]})", "duration: 0 is not a positive number"},
        {"clip", R"({"name":"C","duration":1,"tracks":[{"bone":"A","rotations":[[0,1,2]]}]})",
         "clip.json: tracks[0].rotations[0]: a key must be [time, x, y, z]"},
        {"clip", R"({"name":"C","duration":1,"tracks":[{"bone":"A","positions":[[0.5,0,0,0],[0.2,0,0,0]]}]})",
         "tracks[0].positions[1].time: 0.2 does not come after"},
        {"clip", R"({"name":"C","duration":1,"tracks":[{"bone":"A","positions":[[2,0,0,0]]}]})",
         "tracks[0].positions[0].time: 2 is outside"},
        {"clip",
         R"({"name":"C","duration":1,"loop":true,"tracks":[{"bone":"A","positions":[[0,0,0,0],[1,0,1,0]]}]})",
         "tracks[0].positions[1]: a looping track's key at the clip's end must match"},
        {"clip", R"({"name":"C","duration":1,"tracks":[{"bone":"A"}]})",
         "tracks[0]: a track needs position or rotation"},
        {"clip", R"({"name":"C","duration":1,"tracks":[],"events":[{"time":3,"function":"F"}]})",
         "events[0].time: 3 is outside"},
        {"clip", R"({"name":"C","duration":1,"tracks":[],"events":[{"time":1}]})",
         "events[0].function: missing"},
        {"clip", R"({"name":"C","duration":1,"interpolation":"cubic","tracks":[]})",
         "interpolation: must be"},
        {"controller", R"({"name":"K","defaultState":"A","states":[]})",
         "controller.json: states: a controller needs"},
        {"controller", R"({"name":"K","defaultState":"B","states":[{"name":"A","clip":"a"}]})",
         "defaultState: no state is named \"B\""},
        {"controller",
         R"({"name":"K","defaultState":"A","states":[{"name":"A","clip":"a"}],"transitions":[{"from":"A","to":"Rn","conditions":[]}]})",
         "controller.json: transitions[0].to: no state is named \"Rn\""},
        {"controller",
         R"({"name":"K","defaultState":"A","states":[{"name":"A","clip":"a"}],"transitions":[{"from":"*","to":"A"}]})",
         "transitions[0].conditions: a transition needs a condition or an exit time"},
        {"controller",
         R"({"name":"K","parameters":[{"name":"T","type":"trigger"}],"defaultState":"A","states":[{"name":"A","clip":"a"}],
            "transitions":[{"from":"*","to":"A","conditions":[{"parameter":"T","mode":"ifNot"}]}]})",
         "transitions[0].conditions[0].mode: \"ifNot\" does not apply to \"T\""},
        {"controller",
         R"({"name":"K","defaultState":"A","states":[{"name":"A","clip":"a"}],"transitions":[{"from":"*","to":"A","conditions":[{"parameter":"X","mode":"if"}]}]})",
         "conditions[0].parameter: no parameter is named \"X\""},
        {"controller",
         R"({"name":"K","parameters":[{"name":"P","type":"int"}],"defaultState":"A","states":[]})",
         "parameters[0].type: must be \"bool\", \"float\" or \"trigger\""},
        {"controller", R"({"name":"K","defaultState":"A","states":[{"name":"A","clip":"a","speed":-1}]})",
         "states[0].speed: -1 is not a speed"},
        {"overrides", R"({"name":"S","replacements":{"Idle":3}})",
         "overrides.json: replacements.Idle: must be a text"},
        {"overrides", R"({"name":"S"})", "overrides.json: replacements: missing"},
    };
    for (const BadData& c : cases) {
        const std::string error = ParseError(c);
        // Looks for the fragment anywhere in the message. A failure prints the input, the actual
        // error and the wanted text, because the loop's line number alone would not tell which row
        // failed.
        EXPECT_NE(error.find(c.Expected), std::string::npos)
            << c.Kind << " " << c.Text << "\n  gave: " << error << "\n  wanted: " << c.Expected;
    }
}

// Files read through the asset database, from a temporary asset root.
class AnimationFiles : public ::testing::Test {
protected:
    // The folder carries the running test's name, so tests of this fixture do not share files. It
    // is deleted before it is created because an interrupted run may have left files behind, and a
    // stray clip would change the folder counts.
    void SetUp() override {
        _dir = Testing::ProcessTempPath(std::string("anim_loader_") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "rig/clips");
        AssetDatabase::Reset();
        AssetDatabase::SetRoot(_dir.string());
        RegisterTypes();
    }
    // Drops what was loaded from the folder before the folder itself goes, so the next test starts
    // from an empty database.
    void TearDown() override {
        AssetDatabase::Reset();
        std::filesystem::remove_all(_dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line loads it. An existing file is replaced. The parent folder must exist
    // already; SetUp makes only the root and rig/clips.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name) << text; }
    // Resets without setting the root or registering types again, so the tests rely on both
    // surviving a reset. Finish with one result before the next call, which resets the database
    // that handed out the pointer.
    template <typename T>
    static Result<const T*> Load(const std::string& path) {
        AssetDatabase::Reset(); // each look reads the files as they are now
        return AssetDatabase::Load<T>(path);
    }
    std::filesystem::path _dir;
};

// Three looks at the same folder: two good clips, then one with a malformed key, then one with a
// duplicate name.
TEST_F(AnimationFiles, ClipFolderLoadsEveryClipFileAndNamesTheBadOne) {
    Write("rig/clips/a.clip.json",
          R"({"name":"A","duration":1,"tracks":[{"bone":"R","positions":[[0,0,0,0]]}]})");
    Write("rig/clips/b.clip.json", R"({"name":"B","duration":2,"loop":true,"tracks":[]})");
    Write("rig/clips/notes.txt", "not a clip");
    auto library = Load<ClipLibrary>("rig/clips");
    ASSERT_TRUE(library.Ok()) << library.Error();
    // Two, although the folder holds three files: notes.txt lacks the .clip.json ending and is
    // passed over without an error.
    EXPECT_EQ(library.Value()->Count(), 2);
    ASSERT_NE(library.Value()->Find("B"), nullptr);
    EXPECT_TRUE(library.Value()->Find("B")->Loop);

    // The key has three numbers, a time and only two coordinates, where four are needed.
    Write("rig/clips/c.clip.json",
          R"({"name":"C","duration":1,"tracks":[{"bone":"R","positions":[[0,0,0]]}]})");
    library = Load<ClipLibrary>("rig/clips");
    // One bad file fails the whole library; the good clips beside it are not returned on their
    // own.
    ASSERT_FALSE(library.Ok());
    EXPECT_EQ(library.Error(),
              "rig/clips/c.clip.json: tracks[0].positions[0]: a key must be [time, x, y, z]");

    // The malformed file has to go first, or its error could be reported in place of the duplicate
    // name.
    std::filesystem::remove(_dir / "rig/clips/c.clip.json");
    // Clips are keyed by their "name" field, not by file name, so d.clip.json collides with
    // a.clip.json. The error names d, which means a was taken in before it.
    Write("rig/clips/d.clip.json", R"({"name":"A","duration":1,"tracks":[]})");
    library = Load<ClipLibrary>("rig/clips");
    ASSERT_FALSE(library.Ok());
    EXPECT_NE(library.Error().find("d.clip.json: clip \"A\": the name is already taken"), std::string::npos)
        << library.Error();
}

TEST_F(AnimationFiles, MissingAndMistypedFilesAreNamed) {
    EXPECT_EQ(Load<AnimatorController>("Nope.controller.json").Error(),
              "Nope.controller.json: file not found under " + _dir.string());
    EXPECT_FALSE(Load<ClipLibrary>("no/clips").Ok());
    // The rig is well formed, so the failure below comes from the requested type alone.
    Write("r.rig.json", R"({"name":"R","bones":[{"path":"A"}]})");
    EXPECT_EQ(Load<AnimatorController>("r.rig.json").Error(),
              "r.rig.json: is of type Skeleton, not AnimatorController");
}

TEST_F(AnimationFiles, RotationsAreEulerDegreesYawLast) {
    Write("r.rig.json", R"({"name":"R","bones":[{"path":"A","rotation":[90,90,0]}]})");
    auto rig = Load<Skeleton>("r.rig.json");
    ASSERT_TRUE(rig.Ok()) << rig.Error();
    // Pitch 90 about X turns +Z to -Y; the yaw that follows leaves -Y alone.
    const glm::vec3 forward = rig.Value()->RestPose()[0].Rotation * glm::vec3(0, 0, 1);
    // This also fixes the order: with the yaw first, +Z would go to +X, the pitch about X would
    // leave it there, and y would be 0.
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
    // +Y, pitched to +Z, is then yawed to +X.
    const glm::vec3 up = rig.Value()->RestPose()[0].Rotation * glm::vec3(0, 1, 0);
    // In the other order the yaw would leave +Y alone and the pitch would take it to +Z, giving x
    // = 0.
    EXPECT_NEAR(up.x, 1.0f, 1e-5f);
}

} // namespace
