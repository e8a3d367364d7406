/*
 * Writes scene and template JSON into a temporary asset folder, loads it by scene name through
 * SceneManager, and checks the objects that come out. Walker describes fields of many kinds, from
 * numbers, enums and nested structs to references, assets and templates, so one component
 * exercises the field readers. Its Awake appends to g_events, which is how the tests see which
 * objects woke and in what order. The fixture registers the types and installs the scene source
 * before a test loads anything. The tests then follow a scene that is built whole, cloned,
 * refused, or loaded and unloaded over several frames.
 */
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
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

// Entries look like "Player.Awake", in the order the calls happened. SetUp clears the list, and so
// does each turn of the loop over bad files.
std::vector<std::string> g_events;

enum class Mood { Calm, Angry };

// A plain struct that is never registered: Walker's description reaches it through the _tuning
// field, and its own Describe names the keys of the nested JSON object.
struct Tuning {
    float Speed = 1.0f;
    std::vector<int> Steps;
    template <class B>
    static void Describe(B& b) {
        b.Field("Speed", &Tuning::Speed).Field("Steps", &Tuning::Steps);
    }
};

class ConfigAsset : public Asset {
public:
    template <class B>
    static void Describe(B& b) {
        // The member is private, so its address can be taken here, inside the class, but not by
        // outside code.
        b.Field("_reward", &ConfigAsset::_reward);
    }
    int Reward() const { return _reward; }

private:
    // Differs from the 75 in config/level.json, so a load that left the field untouched would be
    // noticed.
    int _reward = 50;
};

class Walker : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        // The strings are the JSON keys and appear in errors as 'Walker._speed'. A key that is not
        // listed, such as "_speeed", fails the load instead of being skipped.
        b.Field("_speed", &Walker::_speed)
            .Field("_mood", &Walker::_mood)
            .Field("_target", &Walker::_target)
            .Field("_buddy", &Walker::_buddy)
            .Field("_tuning", &Walker::_tuning)
            .Field("_config", &Walker::_config)
            .Field("_tint", &Walker::_tint)
            .Field("_spawn", &Walker::_spawn);
    }
    void Awake() override { g_events.push_back(Name() + ".Awake"); }
    float _speed = 2.0f;
    Mood _mood = Mood::Calm;
    // Written in JSON as the path of an object, such as "Level/Goal".
    Weak<GameObject> _target;
    // Also written as an object's path; the reference ends up at the Walker on that object.
    Weak<Walker> _buddy;
    Tuning _tuning;
    const ConfigAsset* _config = nullptr;
    glm::vec4 _tint{1.0f};
    const Template* _spawn = nullptr;
};

} // namespace

// A specialization has to stand in a namespace that encloses the template, which the unnamed one
// doesn't, so that one is closed above and reopened below. It must also come before the first use
// that needs it, which is Walker's registration in SetUp.
template <>
struct Engine::Data::EnumNames<Mood> {
    // In the order of Mood's values: Calm is 0 and Angry is 1. A name not listed here, such as
    // "Sleepy", fails the load.
    static constexpr std::array<std::string_view, 2> Names{"Calm", "Angry"};
};

namespace {

class SceneLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        AssetDatabase::Reset();
        g_events.clear();
        std::filesystem::create_directories(assets.Path() / "scenes");
        std::filesystem::create_directories(assets.Path() / "templates");
        Registry::RegisterComponent<Walker>("Walker");
        Registry::RegisterAsset<ConfigAsset>("ConfigAsset");
        // Lets SceneManager find scenes/Level.json when asked for "Level"; the tests pass bare
        // scene names.
        InstallSceneSource();
        Write("config/level.json", R"({"type": "ConfigAsset", "_reward": 75})");
        // "Body/Head" is a path from the template's own root, so it stays valid whatever name an
        // instance is given.
        Write("templates/Enemy.json",
              R"({"root": {"name": "Enemy", "components": [{"type": "Walker", "_speed": 4,
            "_target": "Body/Head"}], "children": [{"name": "Body", "children": [{"name": "Head"}]}]}})");
    }
    void TearDown() override {
        World::Reset();
        AssetDatabase::Reset();
    }
    void Write(const std::string& path, const std::string& text) { assets.Write(path, text); }
    Testing::TempAssetRoot assets{"sh_assets"};
};

} // namespace

TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAssetsAndTemplates) {
    // Player refers to Level/Goal and Level/Guard, which come later in the text, so references can
    // be resolved only after the objects exist. Guard is inactive and must still be found. In the
    // override, the path "." means the instance's root.
    Write("scenes/Level.json", R"({"objects": [
      {"name": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 3,
       "components": [{"type": "Walker", "_speed": 5.5, "_mood": "Angry", "_target": "Level/Goal",
                       "_buddy": "Level/Guard", "_tuning": {"Speed": 3, "Steps": [1, 2, 3]},
                       "_config": "config/level.json", "_tint": "#FF8000", "_spawn": "templates/Enemy.json"}]},
      {"name": "Level", "children": [
        {"name": "Goal", "position": [0, 0, -10]},
        {"name": "Guard", "active": false, "components": [{"type": "Walker"}]},
        {"template": "templates/Enemy.json", "name": "Enemy 1", "position": [5, 0, 0],
         "overrides": [{"path": ".", "type": "Walker", "_speed": 9}]}
      ]}
    ]})");
    Scene* scene = SceneManager::LoadScene("Level", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    GameObject* player = scene->Find("Player");
    ASSERT_NE(player, nullptr);
    auto* w = player->GetComponent<Walker>();
    EXPECT_FLOAT_EQ(w->_speed, 5.5f);
    EXPECT_EQ(w->_mood, Mood::Angry);
    EXPECT_EQ(w->_target.Get(), scene->Find("Level/Goal"));
    EXPECT_EQ(w->_buddy.Get(), scene->Find("Level/Guard")->GetComponent<Walker>());
    EXPECT_FLOAT_EQ(w->_tuning.Speed, 3.0f);
    EXPECT_EQ(w->_tuning.Steps, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(w->_config, nullptr);
    EXPECT_EQ(w->_config->Reward(), 75);
    // Hex 80 is 128, so green is 128/255, about 0.50196. The tolerance is tight enough to tell
    // that from 0.5.
    EXPECT_NEAR(w->_tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(player->Layer(), 3);
    // Forward is -Z, and a turn of 90 degrees about Y takes (0, 0, -1) to (-1, 0, 0). Read as
    // radians, the same 90 would give about -0.89 and fail.
    EXPECT_NEAR(player->GetTransform().Forward().x, -1.0f, 1e-5f);

    GameObject* enemy = scene->Find("Level/Enemy 1");
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->GetComponent<Walker>()->_speed, 9.0f);
    // The reference leads to this instance's own Head, not to the one in the template.
    EXPECT_EQ(enemy->GetComponent<Walker>()->_target.Get(), scene->Find("Level/Enemy 1/Body/Head"));
    // Creation runs in file order once the whole scene exists; inactive objects wait.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Player.Awake", "Enemy 1.Awake"}));

    // Instantiating the template gives a whole, independent copy.
    GameObject* spawned = Instantiate(*w->_spawn);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<Walker>()->_target.Get(),
              &spawned->GetTransform().Find("Body/Head")->Owner());
    EXPECT_FLOAT_EQ(spawned->GetComponent<Walker>()->_speed, 4.0f); // the template's value, not the override
    // The copy keeps the template's own name; "Enemy 1" belonged to the instance in the scene.
    EXPECT_EQ(g_events.back(), "Enemy.Awake");
}

TEST_F(SceneLoaderTest, CloneRemapsReferencesInsideTheSubtreeOnly) {
    // Unit points inward at its child, and the child points outward at Outside, so one clone shows
    // both kinds of reference.
    Write("scenes/Clone.json", R"({"objects": [
      {"name": "Outside"},
      {"name": "Unit", "components": [{"type": "Walker", "_target": "Unit/Part", "_buddy": "Unit/Part"}],
       "children": [{"name": "Part", "components": [{"type": "Walker", "_target": "Outside", "_speed": 7}]}]}
    ]})");
    Scene* scene = SceneManager::LoadScene("Clone", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    GameObject* unit = scene->Find("Unit");
    GameObject* copy = Instantiate(*unit);
    ASSERT_NE(copy, nullptr);
    GameObject* copyPart = &copy->GetTransform().Find("Part")->Owner();
    EXPECT_NE(copyPart, scene->Find("Unit/Part"));
    EXPECT_EQ(copy->GetComponent<Walker>()->_target.Get(), copyPart);
    EXPECT_EQ(copy->GetComponent<Walker>()->_buddy.Get(), copyPart->GetComponent<Walker>());
    // Outside was not copied, so the clone shares the original target.
    EXPECT_EQ(copyPart->GetComponent<Walker>()->_target.Get(), scene->Find("Outside"));
    // Differs from the default of 2, so a component created anew without copying its values would
    // fail here.
    EXPECT_FLOAT_EQ(copyPart->GetComponent<Walker>()->_speed, 7.0f);
}

TEST_F(SceneLoaderTest, BadFilesAreRejectedWithFileObjectAndFieldAndLeaveNothing) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // Expected is a fragment of the logged error. The first text breaks off in the middle, so only
    // the file can be named. In the case with two objects called B, the reference is refused
    // instead of taking the first match.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A", )", "Bad.json: "},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "object 'A': field 'components[0]': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_speeed": 1}]}]})",
         "object 'A': field 'Walker._speeed': unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_speed": "fast"}]}]})",
         "field 'Walker._speed': expected number, got string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_target": "B"}]}]})",
         "field 'Walker._target': reference to a missing object 'B'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_config": "config/none.json"}]}]})",
         "field 'Walker._config': asset 'config/none.json' can't be loaded"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_target": "B"}]}, {"name": "B"}, {"name": "B"}]})",
         "path 'B' is ambiguous"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_mood": "Sleepy"}]}]})",
         "field 'Walker._mood': unknown value 'Sleepy'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': field 'colour': unknown object field"},
        {R"({"objects": [{"components": []}]})", "every object needs a name"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Walker", "_config": "../../etc/passwd"}]}]})",
         "not a path inside the asset folder"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "field 'layer': layers are 0..31"},
        {R"({"objects": [{"template": "templates/Missing.json"}]})", "template can't be loaded"},
    };
    for (const Case& c : cases) {
        Write("scenes/Bad.json", c.Text);
        g_events.clear();
        // Taken before the load, so that objects built before the error was met, and then left
        // behind, would show as a difference.
        const int before = Object::LiveCount();
        // An additive load removes nothing, so the live counts before and after can be compared
        // directly.
        EXPECT_EQ(SceneManager::LoadScene("Bad", LoadSceneMode::Additive), nullptr) << c.Text;
        // Taking the errors also empties the log, which is why each turn of the loop can expect
        // exactly one.
        const auto errors = TestLog::TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.Text;
        EXPECT_NE(errors[0].find("scene 'Bad' failed to load: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.Expected), std::string::npos) << errors[0];
        EXPECT_EQ(SceneManager::GetSceneByName("Bad"), nullptr);
        EXPECT_EQ(Object::LiveCount(), before) << c.Text;
        EXPECT_TRUE(g_events.empty()) << "nothing of a failed file runs";
    }
}

TEST_F(SceneLoaderTest, AsyncLoadCompletesAtTheEndOfALaterFrameAndAnnouncesIt) {
    Write("scenes/Main.json", R"({"objects": [{"name": "Root"}]})");
    Write("scenes/Level1.json", R"({"objects": [{"name": "Enemy", "components": [{"type": "Walker"}]}]})");
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    std::vector<std::string> loaded;
    // Subscribed after Main has loaded, so Level1 alone is expected in the list. The "+" marks an
    // additive load, giving "Level1+".
    auto sub = SceneManager::SceneLoaded().Subscribe([&](const SceneLoadedEvent& e) {
        loaded.push_back(e.Name + (e.Mode == LoadSceneMode::Additive ? "+" : ""));
    });
    SceneOperation op = SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    // The request by itself changes nothing: it is not done, and Main is still the one scene.
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    World::Step(0.016f); // completes at the end of the next frame
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Failed());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level1+"}));
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // Main holds only a bare Root, so a Walker can come only from Level1. The same query tells
    // further down that unloading really removed the objects.
    EXPECT_NE(FindObjectOfType<Walker>(), nullptr);

    // Unloading is put off in the same way: the scene is still there until the frame has been
    // stepped.
    SceneOperation unload = SceneManager::UnloadSceneAsync("Level1");
    EXPECT_FALSE(unload.IsDone());
    World::Step(0.016f);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(FindObjectOfType<Walker>(), nullptr);

    // The request for a file that isn't there still returns an operation. The failure shows later,
    // on that operation and as a single logged error.
    SceneOperation bad = SceneManager::LoadSceneAsync("Missing");
    World::Step(0.016f);
    World::Step(0.016f);
    EXPECT_TRUE(bad.Failed());
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
    World::Step(0.016f); // and the game keeps running
}
