// File assets of every kind through the one database: loaders chosen by the path's ending, each
// file loaded once, failures named and not kept, and the components' load-time checks.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/TempAssetRoot.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Data;

namespace {

// Counts runs of ReadNote, failed ones included, so a test can tell an asset answered from memory
// from one read again. Both loader instantiations share it, and SetUp zeroes it.
int g_reads = 0;

// A plain-text file asset, as a picture or a font is a non-JSON one.
class Note : public Asset {
public:
    std::string Text;
    bool Loud = false;
};

// Both instantiations run the same body; the flag only records in the note which registered ending
// picked the loader. The result is either a finished asset or an error text that starts with the
// path.
template <bool Loud>
Result<std::unique_ptr<Asset>> ReadNote(const std::string& path) {
    // Counted before the read, so a missing or empty file adds one as well.
    ++g_reads;
    Result<std::string> text = AssetDatabase::ReadFile(path);
    if (!text) {
        // Passed on unchanged, because ReadFile's error already starts with the path, as in
        // "notes/missing.note: file not found".
        return Result<std::unique_ptr<Asset>>::Failure(text.Error());
    }
    // An empty file reads without error, so this refusal is the loader's own. It gives the tests a
    // file that exists, fails to load, and can be rewritten to load later.
    if (text.Value().empty()) {
        return Result<std::unique_ptr<Asset>>::Failure(path + ": an empty note");
    }
    auto note = std::make_unique<Note>();
    note->Text = text.Value();
    note->Loud = Loud;
    return Result<std::unique_ptr<Asset>>::Success(std::move(note));
}

// Holds no data. It is the wrong type in both directions: a JSON file of this type put into a Note
// field, and a note put into a field of this type.
class Other : public Asset {};

class Reader : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        // These strings are the JSON keys and also appear in error texts, a list element with its
        // index: 'Reader._more[1]'.
        b.Field("_first", &Reader::_first).Field("_more", &Reader::_more).Field("_other", &Reader::_other);
    }
    const Note* _first = nullptr;
    std::vector<const Note*> _more;
    const Other* _other = nullptr;
};

// Needs a child named "Eye" once the file is built.
class Looker : public Component {
public:
    Result<void> Validate() const {
        // The name is looked up below this object, so the answer depends on children that may come
        // after the components in the file. Run while the components are being read, this check
        // would fail for a correct file.
        if (GetTransform().Find("Eye") == nullptr) {
            return Result<void>::Failure("no \"Eye\" below this object");
        }
        return Result<void>::Success();
    }
};

class AssetDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        // Components hold plain pointers to assets, so here and in TearDown the world is emptied
        // before the database.
        World::Reset();
        AssetDatabase::Reset();
        g_reads = 0;
        AssetDatabase::RegisterLoader(".note", ReadNote<false>);
        // A path such as notes/shout.loud.note ends with both registered endings, while
        // notes/hello.note ends only with the shorter one.
        AssetDatabase::RegisterLoader(".loud.note", ReadNote<true>);
        Registry::RegisterComponent<Reader>("Reader");
        Registry::RegisterComponent<Looker>("Looker");
        // Registered by type name instead of by ending: a JSON file becomes one when its "type"
        // says "Other".
        Registry::RegisterAsset<Other>("Other");
    }
    void TearDown() override {
        World::Reset();
        AssetDatabase::Reset();
    }
    void Write(const std::string& path, const std::string& text) { assets.Write(path, text); }
    // Loads a scene of the given objects; the error when it fails.
    std::string LoadObjects(const std::string& objects) {
        Scene* scene = SceneManager::CreateScene("Test");
        // The objects are wrapped into a whole scene text and loaded straight from memory.
        // "Test.json" is not written anywhere; it is the name that errors start with.
        const Result<void> result = LoadSceneText(R"({"objects": [)" + objects + "]}", "Test.json", *scene);
        // Null after a failed load, so a scene from an earlier call can't be mistaken for this
        // one's.
        loaded = result ? scene : nullptr;
        // Also read after a success, where the tests compare it with "".
        return result.Error();
    }
    Testing::TempAssetRoot assets{"sh_asset_kinds"};
    Scene* loaded = nullptr;
};

TEST_F(AssetDatabaseTest, AFileReferencedManyTimesIsReadOnceAndShared) {
    Write("notes/hello.note", "hello");
    Write("notes/shout.loud.note", "HEY");
    EXPECT_EQ(LoadObjects(R"({"name": "A", "components": [{"type": "Reader", "_first": "notes/hello.note",
        "_more": ["notes/hello.note", "notes/shout.loud.note"]}]},
        {"name": "B", "components": [{"type": "Reader", "_first": "notes/hello.note"}]})"),
              "");
    ASSERT_NE(loaded, nullptr);
    const Reader* a = loaded->Find("A")->GetComponent<Reader>();
    const Reader* b = loaded->Find("B")->GetComponent<Reader>();
    ASSERT_NE(a->_first, nullptr);
    EXPECT_EQ(a->_first->Text, "hello");
    EXPECT_EQ(a->_first->Path(), "notes/hello.note");
    EXPECT_EQ(a->_more[0], a->_first);
    EXPECT_EQ(b->_first, a->_first);
    // The longest matching ending chooses the loader.
    EXPECT_FALSE(a->_first->Loud);
    EXPECT_TRUE(a->_more[1]->Loud);
    // Four references, three to hello.note and one to shout.loud.note, across two components come
    // down to two reads and two kept assets.
    EXPECT_EQ(g_reads, 2);
    EXPECT_EQ(AssetDatabase::LoadedCount(), 2);
}

TEST_F(AssetDatabaseTest, BadReferencesFailTheLoadNamingFileObjectAndField) {
    Write("notes/empty.note", "");
    Write("notes/fine.note", "fine");
    Write("config/other.json", R"({"type": "Other"})");
    struct Case {
        const char* Fields;
        const char* Expected;
    };
    // A missing, empty or outside file "can't be loaded", with the loader's reason after it. A
    // file that loads but holds another type gets a different text naming both types. In the list
    // case the first element is good, so the index in the error must be 1.
    const Case cases[] = {
        {R"("_first": "notes/missing.note")", "field 'Reader._first': asset 'notes/missing.note' can't be "
                                              "loaded: notes/missing.note: file not found"},
        {R"("_first": "notes/empty.note")",
         "field 'Reader._first': asset 'notes/empty.note' can't be loaded: "
         "notes/empty.note: an empty note"},
        {R"("_more": ["notes/fine.note", "../notes/fine.note"])",
         "field 'Reader._more[1]': asset '../notes/fine.note' can't be loaded: ../notes/fine.note: not a "
         "path "
         "inside the asset folder"},
        {R"("_first": "config/other.json")",
         "field 'Reader._first': asset 'config/other.json' is of type Other, not Note"},
        {R"("_other": "notes/fine.note")",
         "field 'Reader._other': asset 'notes/fine.note' is of type Note, not "
         "Other"},
        {R"("_first": 3)", "field 'Reader._first': expected string, got number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fields);
        // The case's text completes the component, giving for instance {"type": "Reader",
        // "_first": 3} on the object Hero.
        const std::string error = LoadObjects(
            std::string(R"({"name": "Hero", "components": [{"type": "Reader", )") + c.Fields + "}]}");
        EXPECT_TRUE(error.starts_with(std::string("Test.json: object 'Hero': ") + c.Expected)) << error;
    }
}

TEST_F(AssetDatabaseTest, AFailedLoadIsNotKeptSoAFixedFileLoads) {
    Write("notes/late.note", "");
    EXPECT_FALSE(AssetDatabase::Load<Note>("notes/late.note"));
    Write("notes/late.note", "here now");
    const Result<const Note*> note = AssetDatabase::Load<Note>("notes/late.note");
    ASSERT_TRUE(note) << note.Error();
    EXPECT_EQ(note.Value()->Text, "here now");
    // One read for the failed try and one for the good one. Had the failure been kept, the count
    // would stay at 1 and the old error would come back.
    EXPECT_EQ(g_reads, 2);
    // The type is checked for a path that is already loaded too, so one file can't be handed out
    // as two types.
    EXPECT_EQ(AssetDatabase::Load<Other>("notes/late.note").Error(),
              "notes/late.note: is of type Note, not Other");
}

TEST_F(AssetDatabaseTest, AComponentsOwnCheckRunsOnceTheFileIsBuilt) {
    // The components stand before the children in this text, so it loads only if the check waits
    // until Eye exists.
    EXPECT_EQ(
        LoadObjects(R"({"name": "Seer", "components": [{"type": "Looker"}], "children": [{"name": "Eye"}]})"),
        "");
    EXPECT_NE(loaded, nullptr);
    // Blind has no child, and the error gives its place from the root down, with a slash between
    // the names.
    EXPECT_EQ(LoadObjects(
                  R"({"name": "Body", "children": [{"name": "Blind", "components": [{"type": "Looker"}]}]})"),
              "Test.json: object 'Body/Blind': field 'Looker': no \"Eye\" below this object");
    EXPECT_EQ(loaded, nullptr);
}

TEST_F(AssetDatabaseTest, GeneratedFilesAreFoundAfterTheAssetRootUnderTheSamePaths) {
    const Testing::TempAssetRoot generated{"sh_asset_generated"};
    // Set explicitly once both folders exist, so that lookups start in the authored folder and the
    // generated one comes second.
    AssetDatabase::SetRoot(assets.Path().string());
    AssetDatabase::SetGeneratedRoot(generated.Path().string());
    // The same path gets different text in each folder, which shows further down whose file wins.
    Write("notes/both.note", "authored");
    generated.Write("notes/both.note", "generated");
    generated.Write("notes/made.note", "made");
    Write("notes/own.note", "own");

    const Result<const Note*> made = AssetDatabase::Load<Note>("notes/made.note");
    ASSERT_TRUE(made) << made.Error();
    EXPECT_EQ(made.Value()->Text, "made");
    EXPECT_EQ(AssetDatabase::Load<Note>("notes/both.note").Value()->Text, "authored");
    const std::vector<std::string> listed = AssetDatabase::ListFolder("notes", ".note").Value();
    // both.note lies in both folders but is listed once. made.note comes from the generated folder
    // and own.note from the authored one, merged in name order, with paths that Load accepts as
    // they are.
    EXPECT_EQ(listed, (std::vector<std::string>{"notes/both.note", "notes/made.note", "notes/own.note"}));
    // A folder only the generated root has lists too; a path under neither names both roots.
    generated.Write("sounds/beep.note", "beep");
    EXPECT_EQ(AssetDatabase::ListFolder("sounds", ".note").Value(),
              std::vector<std::string>{"sounds/beep.note"});
    EXPECT_EQ(AssetDatabase::ReadFile("notes/none.note").Error(), "notes/none.note: file not found under " +
                                                                      assets.Path().string() + " or " +
                                                                      generated.Path().string());
    // A folder that neither root has is an error, not an empty list.
    EXPECT_FALSE(AssetDatabase::ListFolder("nowhere", ".note"));
    EXPECT_FALSE(AssetDatabase::ReadFile("../notes/made.note"));

    // made.note was loaded above. Without this reset Load could answer from memory, and the change
    // of root would not show.
    AssetDatabase::Reset();
    AssetDatabase::SetGeneratedRoot("");
    EXPECT_FALSE(AssetDatabase::Load<Note>("notes/made.note"));
}

} // namespace
