// The shipped props: every template loads, and broken by the hands' damage each does its own
// thing once: pieces, a coin, a burst, a spent tower.
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Registration.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "game/audio/Registration.h"
#include "game/data/Registration.h"
#include "game/enemies/Registration.h"
#include "game/environment/BreakableObstacle.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/environment/Obstacle.h"
#include "game/environment/Registration.h"
#include "game/fx/Registration.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/Registration.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using MeshNames = std::set<std::string>;

// The model meshes a prop draws right now.
MeshNames Drawn(const std::vector<Engine::Render::ModelRenderer*>& renderers) {
    // A set is enough because the tests compare which meshes are visible, not how often. A
    // renderer counts when it is enabled and its object is active in the hierarchy, so a hidden
    // piece is left out.
    MeshNames out;
    for (const Engine::Render::ModelRenderer* renderer : renderers) {
        if (renderer->IsActiveAndEnabled()) {
            out.insert(renderer->MeshName());
        }
    }
    return out;
}

// Where the model file places the node showing `mesh`, from the model's origin.
glm::mat4 Placement(const Engine::Render::ModelAsset& model, const std::string& mesh) {
    // Finds the first node that shows the mesh, then climbs through its parents to the root,
    // putting each parent's transform in front of what has been gathered so far. A node 2 up under
    // a parent 3 up, with no rotation or scale, ends 5 up. If no node shows the mesh, the loop is
    // skipped and the identity comes back.
    const int index = model.FindMesh(mesh);
    const auto& nodes = model.Data().Nodes;
    int node = -1;
    for (std::size_t n = 0; n < nodes.size() && node < 0; ++n) {
        if (nodes[n].Mesh == index) {
            node = static_cast<int>(n);
        }
    }
    glm::mat4 out(1.0f);
    for (; node >= 0; node = nodes[static_cast<std::size_t>(node)].Parent) {
        const auto& at = nodes[static_cast<std::size_t>(node)];
        // Scale applies first, then rotation, then translation. Multiplying the gathered matrix on
        // the right keeps the child's transform inside its parent's; the other order would
        // misplace nodes under a rotated or scaled parent.
        out = glm::translate(glm::mat4(1.0f), at.Translation) * glm::mat4_cast(at.Rotation) *
              glm::scale(glm::mat4(1.0f), at.Scale) * out;
    }
    return out;
}

// A breakable's pre-cut pieces: every "<Prop>_Piece..." mesh of its model.
MeshNames PiecesOf(const Engine::Render::ModelAsset& model, const std::string& prop) {
    // The names come from the model and not from the template, so a piece that the template forgot
    // to draw shows up as a difference when the two sets are compared.
    MeshNames out;
    for (const Engine::Render::ModelMesh& mesh : model.Data().Meshes) {
        if (mesh.Name.starts_with(prop + "_Piece")) {
            out.insert(mesh.Name);
        }
    }
    return out;
}

// Runs against the real game assets. The temporary folder holds nothing but the persistent data,
// so a test run does not write into a player's saved profile.
class PropTemplateTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        // The audio scene is shut down first so that it can be installed again with settings that
        // open no device, which lets the test run on a machine without sound.
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings audio;
        audio.OpenDevice = false;
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, audio);
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Tween::Install);
        // The component types are registered before any scene is loaded, because templates name
        // their components by type.
        Engine::Physics::RegisterTypes();
        Engine::Render::RegisterTypes();
        Engine::Tween::RegisterTypes();
        Engine::Audio::RegisterTypes();
        Pooling::RegisterTypes();
        Data::RegisterTypes();
        FX::RegisterTypes();
        Audio::RegisterTypes();
        Levels::DynamicObjectsHandler::RegisterType();
        Enemies::RegisterTypes();
        Envirnoment::RegisterTypes();
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
        Engine::Application::SetPersistentDataPath((_data.Path() / "data").string());
        Profile::PlayerProfile::ResetForTests();
    }
    void TearDown() override {
        // The world is cleared before the asset database, so scene objects are gone before the
        // models and templates they were built from.
        TestHarness::ResetGame();
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
        Engine::Data::AssetDatabase::Reset();
        Profile::PlayerProfile::ResetForTests();
    }
    Testing::TempAssetRoot _data{"prop_templates"};
};

// Puts all the shipped props into one scene, checks how they look intact, breaks them, then checks
// what is left. The index `i` ties the lists together: object `P<i>`, `kinds[i]`, `looks[i]` and
// `obstacles[i]` are the same prop.
TEST_F(PropTemplateTest, EveryShippedPropLoadsAndBreaksOnceIntoWhatItLeaves) {
    const auto files = Engine::Data::AssetDatabase::ListFolder("templates/props", ".json");
    ASSERT_TRUE(files) << files.Error();
    // The floor is 1 thick and centred at -0.5, so its top is at 0. The pools are part of the
    // scene because breaking props takes sounds and a coin from them.
    std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "_size": [60, 1, 60]}]},
      {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"},
        {"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 100}]})";
    int props = 0;
    std::vector<std::string> kinds; // the file's name: its model's and its intact mesh's
    for (const std::string& file : files.Value()) {
        // Skipped before anything is added, so the pickup uses up no index and the lists stay
        // aligned.
        if (file.ends_with("Coin.json")) {
            continue; // the pickup, not a prop
        }
        // Cuts the folder and the five characters of ".json" off the path. For
        // "templates/props/Hydrant.json" the name starts at 16, and 28 - 16 - 5 = 7 characters
        // give "Hydrant". A path without a slash also works, since npos + 1 wraps round to 0.
        const std::size_t slash = file.rfind('/') + 1;
        kinds.push_back(file.substr(slash, file.size() - slash - 5));
        // Doubled braces are literal ones to fmt. The props stand 3 apart along x, the first at -9
        // and the second at -6, so that they do not overlap.
        objects += fmt::format(R"(, {{"template": "{}", "name": "P{}", "position": [{}, 0.5, -6]}})", file,
                               props, props * 3 - 9);
        ++props;
    }
    // Without a lower limit, an empty or nearly empty listing would let the loops below pass
    // without testing anything.
    ASSERT_GE(props, 6);
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}", "Props");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step(2, 0.02f);

    std::vector<Envirnoment::Obstacle*> obstacles;
    // The renderers are gathered while the props are whole and kept for the later checks. The
    // hydrant's cap leaves its parent when it breaks, so a search through the children afterwards
    // would miss it.
    std::vector<std::vector<Engine::Render::ModelRenderer*>> looks(static_cast<std::size_t>(props));
    for (int i = 0; i < props; ++i) {
        Engine::GameObject* object = scene->Find(fmt::format("P{}", i));
        ASSERT_NE(object, nullptr);
        auto* obstacle = object->GetComponent<Envirnoment::Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        obstacles.push_back(obstacle);

        // Every solid part is a mesh of the prop's model, one mesh per renderer.
        std::vector<Engine::Render::MeshRenderer*> primitives;
        // Passing true takes in inactive children, so pieces that are hidden until the break are
        // checked as well.
        object->GetComponentsInChildren(primitives, true);
        EXPECT_TRUE(primitives.empty()) << i;
        auto& renderers = looks[static_cast<std::size_t>(i)];
        object->GetComponentsInChildren(renderers, true);
        ASSERT_FALSE(renderers.empty()) << i;
        // Each mesh stands where the model puts it relative to the first: pieces and caps fit the
        // intact prop, the tip tops the tower.
        const Engine::Render::ModelRenderer* first = renderers.front();
        ASSERT_NE(first->Model(), nullptr);
        // Undoing the first mesh's placement gives the model's origin in the world. If that mesh
        // stands at (-9, 1.5, -6) and the model puts it 1 up, the origin is (-9, 0.5, -6), and a
        // mesh the model puts at (0.2, 0.3, 0) is expected at (-8.8, 0.8, -6).
        const glm::mat4 origin = first->GetTransform().LocalToWorldMatrix() *
                                 glm::inverse(Placement(*first->Model(), first->MeshName()));
        for (const Engine::Render::ModelRenderer* renderer : renderers) {
            EXPECT_FALSE(renderer->MeshName().empty()) << i;
            ASSERT_EQ(renderer->Model(), first->Model()) << i;
            // Column 3 of a matrix is its translation, so positions are compared here, not
            // rotations. The index binds before the product: the origin is applied to the
            // translation column, whose w is 1.
            const glm::vec3 expected = origin * Placement(*first->Model(), renderer->MeshName())[3];
            const glm::vec3 actual = renderer->GetTransform().LocalToWorldMatrix()[3];
            EXPECT_LT(glm::length(actual - expected), 0.005f)
                << kinds[static_cast<std::size_t>(i)] << " " << renderer->MeshName();
        }
        if (dynamic_cast<Envirnoment::BreakableObstacle*>(obstacle) != nullptr) {
            EXPECT_EQ(Drawn(renderers), MeshNames{kinds[static_cast<std::size_t>(i)]})
                << "intact: its whole mesh";
        }
        // Any one of these hits should be enough. The extra two would show up as further coins if
        // a break could repeat.
        for (int hit = 0; hit < 3; ++hit) {
            obstacle->TakeDamage(1000, Data::ElementType::Other);
        }
        EXPECT_TRUE(obstacle->IsBroken()) << i;
    }
    // Read before another frame runs, so the coin must have been credited during the TakeDamage
    // call itself.
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), 1) << "one coin box, one coin";
    // One short frame is enough for the changes to show, and it is far too early for the pieces to
    // have begun shrinking.
    TestHarness::Step(1, 0.02f);
    for (int i = 0; i < props; ++i) {
        const auto& renderers = looks[static_cast<std::size_t>(i)];
        const std::string& kind = kinds[static_cast<std::size_t>(i)];
        const MeshNames drawn = Drawn(renderers);
        if (dynamic_cast<Envirnoment::BreakableObstacle*>(obstacles[static_cast<std::size_t>(i)]) !=
            nullptr) {
            const Engine::Render::ModelAsset* model = renderers.front()->Model();
            ASSERT_NE(model, nullptr);
            const MeshNames pieces = PiecesOf(*model, kind);
            // Two empty sets would compare equal, so the count makes sure that the model really
            // has pieces.
            EXPECT_GE(pieces.size(), 4u) << kind;
            EXPECT_EQ(drawn, pieces) << kind << ": broken, every pre-cut piece and nothing else";
        } else if (kind == "Hydrant") {
            EXPECT_EQ(drawn,
                      (MeshNames{"Body", "Cap", "LeftOutlet", "LeftShard", "RightOutlet", "RightShard"}));
            const auto cap = std::find_if(renderers.begin(), renderers.end(),
                                          [](const auto* renderer) { return renderer->MeshName() == "Cap"; });
            // The iterator is used on the next line, so a missing cap has to end the test here.
            ASSERT_NE(cap, renderers.end());
            EXPECT_FALSE(
                (*cap)->GetTransform().IsChildOf(&obstacles[static_cast<std::size_t>(i)]->GetTransform()))
                << "the cap flies off";
        } else if (kind == "ElectricityTower") {
            EXPECT_EQ(drawn, (MeshNames{"Tower", "Tip"})) << "striped, its tip glowing";
        }
    }
    for (Envirnoment::Obstacle* obstacle : obstacles) {
        if (auto* hydrant = dynamic_cast<Envirnoment::Gidrant*>(obstacle)) {
            EXPECT_TRUE(hydrant->Used());
            EXPECT_TRUE(hydrant->Owner().GetTransform().Find("Burst/Geyser")->Owner().ActiveSelf());
        }
        if (auto* tower = dynamic_cast<Envirnoment::ElectricityTower*>(obstacle)) {
            // The scene has no control point for the tower to reach. It still counts as used, but
            // holds no rays.
            EXPECT_TRUE(tower->Used()) << "spent without a control point";
            EXPECT_TRUE(tower->Rays().empty());
        }
    }
    // Five more seconds of frames change neither number: nothing registers a second object, and
    // the coin's animation and return credit nothing more.
    TestHarness::StepSeconds(5.0f, 0.02f);
    EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 1) << "the coin, registered once";
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), 1);
}

} // namespace
