// The shipped enemies: every template loads, stands on the navigation mesh with its ragdoll and
// body parts, walks when sent, and hands out a soul whose skeleton matches; broken data fails the
// template's load with one line naming file, object and field.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/audio/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Registration.h"
#include "game/audio/Registration.h"
#include "game/data/Registration.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/enemies/EnemySoul.h"
#include "game/enemies/Registration.h"
#include "game/enemies/protection/ProtectiveElement.h"
#include "game/fx/Registration.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Scenes and templates name their components by a "type" string, so these types have to be
// registered before the first JSON is loaded.
void RegisterEverything() {
    Physics::RegisterTypes();
    Navigation::RegisterTypes();
    Render::RegisterTypes();
    Animation::RegisterTypes();
    Ragdoll::RegisterTypes();
    // `using namespace Engine` makes a bare `Audio` or `Data` ambiguous between the engine's
    // namespace and the game's, so both are written with their full qualification here.
    Engine::Audio::RegisterTypes();
    Pooling::RegisterTypes();
    ::Data::RegisterTypes();
    FX::RegisterTypes();
    ::Audio::RegisterTypes();
    Levels::DynamicObjectsHandler::RegisterType();
    Enemies::RegisterTypes();
}

class EnemyTemplateTest : public testing::Test {
protected:
    void SetUp() override {
        // The data path is state of the whole process, so the old value is kept for TearDown to
        // put back.
        _previousDataPath = Application::PersistentDataPath();
        // With an empty data path the baked navigation mesh is not kept on disk, so a bake from an
        // earlier run cannot hide a change in the content.
        Application::SetPersistentDataPath("");
        TestHarness::ResetGame();
        RegisterEverything();
        TestHarness::InstallService(Physics::PhysicsScene::Install, Physics::PhysicsSettings{});
        TestHarness::InstallService(Navigation::NavigationScene::Install);
        TestHarness::InstallService(Animation::AnimationStage::Install);
        TestHarness::InstallService(Ragdoll::RagdollStage::Install);
        // The templates under test are the real ones: both roots point at the game's own content
        // and not at a fixture's files.
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
    }
    void TearDown() override {
        // The game is reset first, while the asset roots and data path it was loaded with still
        // stand; only then are those put back.
        TestHarness::ResetGame();
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
        Engine::Data::AssetDatabase::Reset();
        Application::SetPersistentDataPath(_previousDataPath);
    }
    std::string _previousDataPath;
};

// Loads all the templates into one scene, sends the enemies off together, steps the game once for
// 1.5 s, and then inspects them one by one. A failed ASSERT ends the whole test, so the enemies
// after it go unchecked; a failed EXPECT lets the loop go on.
TEST_F(EnemyTemplateTest, EveryShippedEnemyStandsWalksAndGivesAMatchingSoul) {
    const Result<std::vector<std::string>> files =
        Engine::Data::AssetDatabase::ListFolder("templates/enemies", ".json");
    ASSERT_TRUE(files) << files.Error();
    // Without a lower bound an empty folder would pass the loops below without checking anything.
    ASSERT_GE(files.Value().size(), 8u);

    // The floor box is 1 high with its centre at y = -0.5, so its top lies at y = 0, the height at
    // which the enemies are placed. It reaches from -30 to 30 on x and z.
    std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "_size": [60, 1, 60]}, {"type": "NavMeshSurface", "_layerMask": 1}]},
      {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"}]})";
    for (std::size_t i = 0; i < files.Value().size(); ++i) {
        // Doubled braces are fmt's escape for literal ones. Enemies stand 3 apart on x: index 0 at
        // -12, index 4 at 0, index 7 at 9. The cast comes before the subtraction because an
        // unsigned index would wrap round for the first four.
        objects += fmt::format(R"(, {{"template": "{}", "name": "E{}", "position": [{}, 0, -6]}})",
                               files.Value()[i], i, static_cast<int>(i) * 3 - 12);
    }
    // The list opens with the fixed objects, so each template appended above can begin with its
    // own comma.
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}", "Enemies");
    ASSERT_NE(scene, nullptr);

    std::vector<Enemies::Enemy*> enemies;
    // Runs parallel to `enemies` and to the file list: the same index means the same enemy in all
    // three.
    std::vector<glm::vec3> starts;
    for (std::size_t i = 0; i < files.Value().size(); ++i) {
        GameObject* object = scene->Find(fmt::format("E{}", i));
        ASSERT_NE(object, nullptr);
        auto* enemy = object->GetComponent<Enemies::Enemy>();
        ASSERT_NE(enemy, nullptr) << files.Value()[i];
        enemies.push_back(enemy);
        starts.push_back(object->GetTransform().Position());
        // Each is sent 8 units along z, from -6 to 2, on its own x, so the paths run side by side
        // and don't cross.
        enemy->Chase(object->GetTransform().Position() + glm::vec3(0, 0, 8));
    }
    TestHarness::StepSeconds(1.5f, Time::FixedDeltaTime());

    // Summed over all the enemies and checked once at the end, since an enemy without armour is no
    // failure by itself.
    int armour = 0;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(files.Value()[i]);
        Enemies::Enemy& enemy = *enemies[i];
        // Every ragdoll body is a hit surface of this enemy.
        auto* ragdoll = enemy.Owner().GetComponent<Ragdoll::RagdollController>();
        ASSERT_NE(ragdoll, nullptr);
        ASSERT_TRUE(ragdoll->IsBuilt());
        // A bone without a body fails too, so the ragdoll has no part that a hit could strike
        // without finding the enemy.
        for (int b = 0; b < ragdoll->BoneCount(); ++b) {
            Physics::Rigidbody* body = ragdoll->Body(b);
            ASSERT_NE(body, nullptr);
            auto* part = body->Owner().GetComponent<Enemies::EnemyBodyPart>();
            ASSERT_NE(part, nullptr) << "bone " << b;
            EXPECT_EQ(part->GetEnemy(), &enemy);
        }
        EXPECT_TRUE(ragdoll->HasBalance());
        // More than 1.5 units in 1.5 s asks for a mean speed above 1 unit per second, far less
        // than the 8 units ordered, so slow enemies pass and stuck ones don't.
        EXPECT_GT(glm::distance(enemy.Owner().GetTransform().Position(), starts[i]), 1.5f) << "did not walk";
        std::vector<Enemies::Protection::ProtectiveElement*> pieces;
        enemy.Owner().GetComponentsInChildren(pieces);
        armour += static_cast<int>(pieces.size());
        // Armour is the model's own plates: each shard draws one mesh of the body's model, rigidly,
        // and nothing under the armour is a primitive.
        for (const Enemies::Protection::ProtectiveElement* piece : pieces) {
            SCOPED_TRACE(piece->Owner().Name());
            std::vector<Enemies::Protection::ProtectiveElementShard*> shards;
            piece->Owner().GetComponentsInChildren(shards);
            EXPECT_GE(shards.size(), 2u);
            std::vector<Render::MeshRenderer*> primitives;
            piece->Owner().GetComponentsInChildren(primitives);
            EXPECT_TRUE(primitives.empty());
            for (const Enemies::Protection::ProtectiveElementShard* shard : shards) {
                const auto* drawn = shard->Owner().GetComponent<Render::ModelRenderer>();
                ASSERT_NE(drawn, nullptr) << shard->Owner().Name();
                ASSERT_NE(drawn->Model(), nullptr);
                // The mesh is looked up by name; the assertion below stops a name that isn't in
                // the model before the result is used as an index.
                const int mesh = drawn->Model()->FindMesh(drawn->MeshName());
                ASSERT_GE(mesh, 0) << shard->Owner().Name();
                EXPECT_FALSE(drawn->Model()->Data().Meshes[static_cast<std::size_t>(mesh)].Skinned);
                // A shard's box is its plate's size: small, never the whole body.
                const auto* box = shard->Owner().GetComponent<Physics::BoxCollider>();
                ASSERT_NE(box, nullptr);
                // The length of the size is the box's diagonal. A box of 0.25 on each side has
                // about 0.43 and passes; one of 0.3 has about 0.52 and fails.
                EXPECT_LT(glm::length(box->Size()), 0.45f) << shard->Owner().Name();
            }
        }

        // Checked first because two null powers would also compare equal below.
        ASSERT_NE(enemy.Power(), nullptr);
        Enemies::EnemySoul* soul = enemy.GetSoul();
        ASSERT_NE(soul, nullptr);
        EXPECT_EQ(soul->Power(), enemy.Power());
        // Taking a soul out and giving it up again must leave the enemy living.
        soul->Decommission();
        EXPECT_TRUE(enemy.IsAlive());
    }
    EXPECT_GE(armour, 5); // a helmet, chest plates, two shoulder pads and a shield among them
}

// A copy of the shipped content in a temporary root, with one file changed.
class BrokenEnemyTemplateTest : public EnemyTemplateTest {
protected:
    // The base set-up runs first and points the database at the shipped content; the root is moved
    // once the copy is complete.
    void SetUp() override {
        EnemyTemplateTest::SetUp();
        // Whole folders are copied, not just the edited files, because a template refers to other
        // content, and a missing file would fail the load for the wrong reason.
        for (const char* folder : {"animation", "materials", "audio", "powers", "templates", "models"}) {
            std::filesystem::copy(std::filesystem::path(SH_GAME_ASSETS) / folder, _root.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        // Only the root moves. The generated root stays as the base class set it, since the edits
        // touch shipped files alone.
        Engine::Data::AssetDatabase::SetRoot(_root.Path().string());
    }
    // Replaces the first `from` in `path` by `to`.
    void Edit(const std::string& path, const std::string& from, const std::string& to) {
        const std::filesystem::path file = _root.Path() / path;
        std::stringstream text;
        // The temporary input stream is destroyed at the end of this statement, so the file is
        // closed before it is written again below.
        text << std::ifstream(file).rdbuf();
        std::string s = text.str();
        const std::size_t at = s.find(from);
        // Text that is not found is a failure and leaves the file as it was; otherwise a changed
        // template could turn a case into a load of intact data.
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        // Opening for output empties the file, and the temporary closes it at the end of the
        // statement, so a load that follows reads the complete new text.
        std::ofstream(file) << s;
    }
    // As a member it exists before SetUp copies into it and is destroyed only after TearDown has
    // reset the database that reads from it.
    Testing::TempAssetRoot _root{"sh_enemy_templates"};
};

TEST_F(BrokenEnemyTemplateTest, ABrokenBoneFailsTheLoadWithOneLineNamingFileObjectAndField) {
    // From is swapped for To in File; Object and Field are plain text that the error must contain.
    struct Case {
        const char* File;
        const char* From;
        const char* To;
        const char* Object;
        const char* Field;
    };
    // Each edit leaves the JSON well formed and misspells one reference, so it is the resolving of
    // names that fails and not the parsing. In the first case Field is the misspelt bone itself;
    // in the others it is component and field joined by a dot.
    const Case cases[] = {
        // The ragdoll's head bone renamed.
        {"templates/enemies/EnemyFire.json", R"("Bone": "Hips/LowerSpine/MiddleSpine/Chest/Neck/Head")",
         R"("Bone": "Hips/LowerSpine/MiddleSpine/Chest/Neck/Heda")", "object 'EnemyFire'", "Heda"},
        // The body aims at a spine bone that is not there.
        {"templates/enemies/EnemyWater.json", R"("_middleSpine": "Model/Hips/LowerSpine/MiddleSpine")",
         R"("_middleSpine": "Model/Hips/LowerSpine/MidSpine")", "object 'EnemyWater'",
         "EnemyBody._middleSpine"},
        // A soul's skeleton list names a bone it lacks.
        {"templates/enemies/souls/SoulDark.json", R"("Model/Hips/LeftUpperLeg")",
         R"("Model/Hips/LeftUpperLg")", "object 'SoulDark'", "EnemySoul._hips"},
        // A body part without its collider.
        {"templates/enemies/EnemyArmoured.json", R"("_collider": "Ragdoll/Chest")",
         R"("_collider": "Ragdoll/Chets")", "object 'EnemyArmoured/Ragdoll/Chest'",
         "EnemyBodyPart._collider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To);
        // The reset comes before the edit so that the load reads the file and not something kept
        // from an earlier round; the root is then set anew.
        Engine::Data::AssetDatabase::Reset();
        Engine::Data::AssetDatabase::SetRoot(_root.Path().string());
        Edit(c.File, c.From, c.To);
        const Result<const Engine::Data::Template*> loaded =
            Engine::Data::AssetDatabase::Load<Engine::Data::Template>(c.File);
        // Undone straight after the load, before any assertion, so the next case meets intact
        // content with its own error as the only one.
        Edit(c.File, c.To, c.From);
        // There is an error text to read only when the load failed, so this has to stop the test
        // before Error() is called.
        ASSERT_FALSE(loaded);
        const std::string& error = loaded.Error();
        EXPECT_NE(error.find(c.File), std::string::npos) << error;
        EXPECT_NE(error.find(c.Object), std::string::npos) << error;
        EXPECT_NE(error.find(c.Field), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
