/*
 * Writes small JSON templates and scenes to a temporary asset root, loads them, and checks the
 * resulting objects. A template is loaded into a dormant prototype, Instantiate clones it, and
 * scene files can place clones with overrides. The tests follow references between objects through
 * each of these stages, since they must end up pointing into the same copy. Failed loads are
 * checked for their message and for objects left behind.
 */
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/TempAssetRoot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Data;

namespace {

// Collects the name of each Part that wakes, so tests can count wake-ups or prove there were none.
// It outlives a single test and is therefore cleared in SetUp.
std::vector<std::string> g_awake;

// Carries a plain value and two kinds of reference, to an object and to a component. In JSON both
// references are written as object paths; for the second one the loader finds the Part on that
// object.
class Part : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        // These names are the JSON keys, and they also appear in load errors, as in 'Part._hp'.
        b.Field("_hp", &Part::_hp).Field("_target", &Part::_target).Field("_peer", &Part::_peer);
    }
    Result<void> Validate() const {
        // Zero is accepted; only a negative value makes the load fail.
        return _hp >= 0 ? Result<void>::Success() : Result<void>::Failure("hit points can't be negative");
    }
    void Awake() override { g_awake.push_back(Name()); }
    int _hp = 10;
    Weak<GameObject> _target;
    Weak<Part> _peer;
};

// Checks at load that the part it names already has its own reference resolved.
class Checker : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_part", &Checker::_part);
    }
    Result<void> Validate() const {
        // Fails both when the part itself is missing and when its target is still empty, so it
        // passes only if validation comes after references are resolved.
        const Part* part = _part.Get();
        return part != nullptr && part->_target ? Result<void>::Success()
                                                : Result<void>::Failure("the part's target is not resolved");
    }
    Weak<Part> _part;
};

class TemplateTest : public testing::Test {
protected:
    // Starts from an empty world and asset database, then registers the component types before any
    // load needs them. In the Unit template, "." on the Arm's part means the template's root, not
    // the Arm itself. The Arm gives no _hp and so keeps the default of 10, while the root has 5.
    void SetUp() override {
        World::Reset();
        AssetDatabase::Reset();
        g_awake.clear();
        Registry::RegisterComponent<Part>("Part");
        Registry::RegisterComponent<Checker>("Checker");
        InstallSceneSource();
        // A unit whose root refers to its own child and to a part on it.
        Write("templates/Unit.json", R"({"root": {"name": "Unit", "components": [
            {"type": "Part", "_hp": 5, "_target": "Arm", "_peer": "Arm"}],
            "children": [{"name": "Arm", "components": [{"type": "Part", "_target": "."}]}]}})");
        // Two units inside another template, one overridden there.
        Write("templates/Squad.json", R"({"root": {"name": "Squad", "children": [
            {"template": "templates/Unit.json", "name": "Left"},
            {"template": "templates/Unit.json", "name": "Right",
             "overrides": [{"path": "Arm", "type": "Part", "_hp": 7}]}]}})");
    }
    void TearDown() override {
        World::Reset();
        AssetDatabase::Reset();
    }
    void Write(const std::string& path, const std::string& text) { assets.Write(path, text); }
    // Returns null both for a path that leads nowhere and for an object without a Part. The path
    // is relative to the given object.
    static Part* PartAt(GameObject& o, const char* path) {
        Transform* t = o.GetTransform().Find(path);
        return t != nullptr ? t->Owner().GetComponent<Part>() : nullptr;
    }
    Testing::TempAssetRoot assets{"sh_templates"};
};

TEST_F(TemplateTest, ABadTemplateFailsItsLoadNamingFileObjectAndField) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // In order: a value of the wrong type, a path to no object, a value refused by Validate, and a
    // template that contains itself. The third message names the component without a field,
    // because Validate judges it as a whole.
    const Case cases[] = {
        {R"({"root": {"name": "T", "children": [{"name": "C", "components": [{"type": "Part", "_hp": "lots"}]}]}})",
         "templates/Bad.json: object 'T/C': field 'Part._hp': expected number, got string"},
        {R"({"root": {"name": "T", "components": [{"type": "Part", "_target": "Nobody"}]}})",
         "templates/Bad.json: object 'T': field 'Part._target': reference to a missing object 'Nobody'"},
        {R"({"root": {"name": "T", "components": [{"type": "Part", "_hp": -1}]}})",
         "templates/Bad.json: object 'T': field 'Part': hit points can't be negative"},
        {R"({"root": {"name": "T", "children": [{"template": "templates/Bad.json"}]}})",
         "templates/Bad.json: assets refer to each other in a cycle"},
    };
    for (const Case& c : cases) {
        // The cases share one path, so the database must forget the previous one before the new
        // text is loaded.
        AssetDatabase::Reset();
        Write("templates/Bad.json", c.Text);
        // Taken just before the load, so that any object left from a half-built tree shows up as a
        // difference.
        const int before = Object::LiveCount();
        const Result<const Template*> loaded = AssetDatabase::Load<Template>("templates/Bad.json");
        ASSERT_FALSE(loaded) << c.Text;
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
        EXPECT_EQ(Object::LiveCount(), before) << "a failed template leaves no objects: " << c.Text;
    }
    EXPECT_TRUE(g_awake.empty());
}

TEST_F(TemplateTest, ACheckAtLoadSeesTheReferencesOfObjectsListedAfterIt) {
    Scene* scene = SceneManager::CreateScene("Checked");
    // Each object refers to one listed after it. Validating Check as soon as it was read would
    // find no Arm yet and fail, so all references have to be resolved before the first check runs.
    const Result<void> loaded = LoadSceneText(R"({"objects": [
        {"name": "Check", "components": [{"type": "Checker", "_part": "Arm"}]},
        {"name": "Arm", "components": [{"type": "Part", "_target": "Hand"}]},
        {"name": "Hand"}]})",
                                              "scenes/Checked.json", *scene);
    EXPECT_TRUE(loaded) << loaded.Error();
}

TEST_F(TemplateTest, ThePrototypeIsBuiltOnceAndNeverWakesOrShowsInScenes) {
    const Result<const Template*> loaded = AssetDatabase::Load<Template>("templates/Squad.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    const Template& squad = *loaded.Value();
    const GameObject& prototype = squad.Prototype();
    // The prototype lives in a scene of its own that doesn't count as loaded, which keeps it
    // asleep and out of the queries below.
    EXPECT_EQ(prototype.GetScene()->IsLoaded(), false);
    EXPECT_FALSE(prototype.ActiveInHierarchy());
    // The nested instance's override is applied in the prototype, its own references remapped.
    Part* right = PartAt(const_cast<GameObject&>(prototype), "Right/Arm");
    ASSERT_NE(right, nullptr);
    // The Squad's override replaces the default of 10.
    EXPECT_EQ(right->_hp, 7);
    EXPECT_FALSE(right->IsAwake());
    // The Arm's "." still means the Right unit after nesting, and not the root of the Squad around
    // it.
    EXPECT_EQ(right->_target.Get(), &prototype.GetTransform().Find("Right")->Owner());

    SceneManager::CreateScene("Main");
    EXPECT_EQ(FindObjectOfType<Part>(true), nullptr) << "scene queries don't see prototypes";
    // Only Main is counted, not the scene that holds the prototype.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(g_awake.empty());
}

TEST_F(TemplateTest, InstancesAreIdenticalIndependentTreesReferringIntoThemselves) {
    const Result<const Template*> loaded = AssetDatabase::Load<Template>("templates/Squad.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    Scene* scene = SceneManager::CreateScene("Main");
    std::vector<GameObject*> squads;
    for (int i = 0; i < 3; ++i) {
        squads.push_back(Instantiate(*loaded.Value(), nullptr, scene));
        ASSERT_NE(squads.back(), nullptr);
    }
    // A squad has four parts: Left, Left/Arm, Right and Right/Arm. Three squads make 12 wake-ups,
    // and the prototype adds none.
    EXPECT_EQ(g_awake.size(), 3u * 4u) << "every part of every instance wakes, once";
    for (GameObject* squad : squads) {
        EXPECT_EQ(squad->GetScene(), scene);
        EXPECT_TRUE(squad->ActiveInHierarchy());
        for (const char* unit : {"Left", "Right"}) {
            GameObject& u = squad->GetTransform().Find(unit)->Owner();
            GameObject& arm = u.GetTransform().Find("Arm")->Owner();
            Part* top = u.GetComponent<Part>();
            EXPECT_EQ(top->_hp, 5);
            // The target must be this clone's own arm. A reference copied without remapping would
            // still point into the prototype.
            EXPECT_EQ(top->_target.Get(), &arm);
            EXPECT_EQ(top->_peer.Get(), arm.GetComponent<Part>());
            EXPECT_EQ(arm.GetComponent<Part>()->_target.Get(), &u);
            // Only the Right unit's arm was overridden to 7; the Left one keeps the default of 10.
            EXPECT_EQ(arm.GetComponent<Part>()->_hp, std::string(unit) == "Right" ? 7 : 10);
        }
    }
    // Independent: changing or destroying one touches neither the others nor the prototype.
    PartAt(*squads[0], "Left")->_hp = 99;
    // The pointer in squads[1] is dead from here on, so only the other two are used below.
    GameObject::DestroyImmediate(squads[1]);
    EXPECT_EQ(PartAt(*squads[2], "Left")->_hp, 5);
    EXPECT_EQ(PartAt(*squads[2], "Left/Arm")->_target.Get(),
              &squads[2]->GetTransform().Find("Left")->Owner());
    // A clone made after the edit shows 5 and not 99, so the prototype was not changed through its
    // instance.
    GameObject* again = Instantiate(*loaded.Value(), nullptr, scene);
    EXPECT_EQ(PartAt(*again, "Left")->_hp, 5);
}

TEST_F(TemplateTest, SceneInstancesApplyOverridesToTheirCloneOnly) {
    // A replaces both _hp and _target, turning the target from its Arm to itself, while B takes
    // the template as it is. Comparing the two shows whether an override leaks into the shared
    // prototype.
    Write("scenes/Level.json", R"({"objects": [
      {"template": "templates/Unit.json", "name": "A", "position": [1, 0, 0],
       "overrides": [{"path": ".", "type": "Part", "_hp": 1, "_target": "."}]},
      {"template": "templates/Unit.json", "name": "B"}
    ]})");
    Scene* scene = SceneManager::LoadScene("Level", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    GameObject* a = scene->Find("A");
    GameObject* b = scene->Find("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetComponent<Part>()->_hp, 1);
    EXPECT_EQ(a->GetComponent<Part>()->_target.Get(), a);
    EXPECT_FLOAT_EQ(a->GetTransform().Position().x, 1.0f);
    // Still the template's 5, although A was built from the same template with 1.
    EXPECT_EQ(b->GetComponent<Part>()->_hp, 5);
    EXPECT_EQ(b->GetComponent<Part>()->_target.Get(), scene->Find("B/Arm"));

    // An override is checked like the component's own data.
    Write("scenes/Bad.json", R"({"objects": [{"template": "templates/Unit.json", "name": "A",
       "overrides": [{"path": "Arm", "type": "Part", "_hp": -3}]}]})");
    // Counted before the failing load, as the baseline for the cleanup below.
    const int before = Object::LiveCount();
    Scene bad("Bad");
    const Result<void> loaded = LoadSceneFile("scenes/Bad.json", bad);
    EXPECT_FALSE(loaded);
    const std::string& error = loaded.Error();
    // The message names the scene file and the full path A/Arm, since the bad value comes from the
    // scene's override and not from the template.
    EXPECT_NE(error.find("scenes/Bad.json: object 'A/Arm': field 'Part': hit points can't be negative"),
              std::string::npos)
        << error;
    // A failed scene load may leave objects in the scene it was given, so they are destroyed here.
    // The loop walks a copy of the root list, which destroying a root can't disturb.
    for (GameObject* r : std::vector<GameObject*>(bad.RootObjects())) {
        GameObject::DestroyImmediate(r);
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

} // namespace
