// Armour over real physics and pooled sounds: shards fly off as health goes, the break happens
// once, and the flown shards shrink away on the update system's clock.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/enemies/Registration.h"
#include "game/enemies/protection/ProtectiveElement.h"
#include "tests/game/audio/AudioFixture.h"

#include <string>

namespace {

using Enemies::Protection::ProtectiveElement;
using Enemies::Protection::ProtectiveElementShard;

// Loads a helmet with shard children from generated JSON, hits it with TakeDamage and reads the
// results from the shards' parents, bodies and colliders, the pooled sounds and the haptic
// counter. LoadArmour has to run first in a test, since it fills the shard list that the other
// helpers index. Sound and pulse checks compare totals since SetUp, so they add up over the hits
// of one test. Damage takes effect inside the call; after loading, time is stepped only where
// flight or shrinking is under test.
class ProtectiveElementTest : public AudioTest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Engine::Physics::RegisterTypes();
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        Enemies::RegisterTypes();
        Engine::Haptics::SetDisabled(false);
        Engine::Haptics::ResetCount();
        LoadPoolerScene(100.0f); // no sweep during a test: sounds in use = sounds played
        Event("Break", R"("Clips": ["tone_short"])");
    }

    // A helmet at (0, 2, 0) with `shards` pieces side by side under it.
    ProtectiveElement* LoadArmour(int shards, const std::string& fields) {
        // For two shards `refs` becomes "Helmet/S0", "Helmet/S1" and `children` holds the matching
        // objects, one unit apart along x. The comma goes in front of all but the first entry, so
        // the arrays stay valid for any count.
        std::string refs;
        std::string children;
        for (int i = 0; i < shards; ++i) {
            const std::string name = "S" + std::to_string(i);
            refs += std::string(i > 0 ? ", " : "") + "\"Helmet/" + name + "\"";
            children += std::string(i > 0 ? ", " : "") + R"({"name": ")" + name + R"(", "position": [)" +
                        std::to_string(i) + R"(, 0, 0], "components": [
                {"type": "Rigidbody", "_isKinematic": true}, {"type": "BoxCollider", "_size": [0.2, 0.2, 0.2]},
                {"type": "ProtectiveElementShard", "_rigidody": "Helmet/)" +
                        name + R"(", "_collider": "Helmet/)" + name + R"("}]})";
        }
        // `fields` is spliced in straight after the `_shards` array, so it must be empty or begin
        // with a comma.
        Engine::Scene* scene = TestHarness::LoadSceneJson(
            R"({"objects": [{"name": "Helmet", "position": [0, 2, 0], "components": [{"type": "ProtectiveElement",
                "_breakSound": "events/Break.json", "_shards": [)" +
            refs + "]" + fields + R"(}], "children": [)" + children + "]}]}");
        if (scene == nullptr) {
            return nullptr;
        }
        TestHarness::Step(1, 0.02f); // started, colliders in the world
        // The pointers are taken while the shards still hang under the helmet: a flown shard has
        // no parent, so the path "Helmet/S0" would no longer lead to it.
        _shards.clear();
        for (int i = 0; i < shards; ++i) {
            _shards.push_back(scene->Find("Helmet/S" + std::to_string(i)));
        }
        Engine::GameObject* helmet = scene->Find("Helmet");
        return helmet != nullptr ? helmet->GetComponent<ProtectiveElement>() : nullptr;
    }

    Engine::GameObject& Shard(int i) const { return *_shards.at(static_cast<std::size_t>(i)); }
    // Leaving the helmet is read from the hierarchy: a shard that flies off is detached from its
    // parent.
    bool Flown(int i) const { return Shard(i).GetTransform().Parent() == nullptr; }
    int FlownCount(int shards) const {
        int n = 0;
        for (int i = 0; i < shards; ++i) {
            n += Flown(i) ? 1 : 0;
        }
        return n;
    }

    std::vector<Engine::GameObject*> _shards; // none is destroyed during a test
};

} // namespace

TEST_F(ProtectiveElementTest, GradualArmourLosesShardsInProportionToLostHealth) {
    ProtectiveElement* armour = LoadArmour(5, "");
    ASSERT_NE(armour, nullptr);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 50.0f);
    EXPECT_TRUE(Shard(0).GetComponent<Engine::Physics::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(Shard(0).GetComponent<Engine::Physics::Collider>()->Enabled()) << "rides without a collider";

    struct Hit {
        float Damage;
        int Flown; // shards gone after the hit
        bool Alive;
    };
    int pulses = 0;
    int flown = 0;
    // With 50 health and 5 shards, a shard stands for 10 health. The hits leave 40, 39, 30 and 0:
    // the 1 point is too little for a second shard, the 9 complete the next 10, and the last hit
    // releases the remaining three at once.
    for (const Hit& hit : {Hit{10, 1, true}, Hit{1, 1, true}, Hit{9, 2, true}, Hit{30, 5, false}}) {
        // Index `Flown - 1` is the last shard gone if they leave in list order. No step runs
        // between the two readings, so a difference could come only from detaching the shard, not
        // from its flight.
        const glm::vec3 before = Shard(hit.Flown - 1).GetTransform().Position();
        armour->TakeDamage(hit.Damage, Data::ElementType::Other);
        EXPECT_EQ(FlownCount(5), hit.Flown) << "after " << hit.Damage;
        EXPECT_EQ(armour->IsAlive(), hit.Alive);
        EXPECT_EQ(InUse(), hit.Flown) << "one break sound per flown shard";
        // One pulse per hit, one more per flown shard.
        pulses += 1 + (hit.Flown - flown);
        // The running totals are 2, 3, 5 and 9; the last hit adds one for itself and three for its
        // shards.
        EXPECT_EQ(Engine::Haptics::PulseCount(), pulses);
        const glm::vec3 after = Shard(hit.Flown - 1).GetTransform().Position();
        EXPECT_NEAR(glm::distance(before, after), 0.0f, 1e-5f) << "a flown shard keeps its world placement";
        flown = hit.Flown;
    }
    EXPECT_FALSE(armour->Owner().ActiveSelf());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Shard(i).ActiveInHierarchy()) << "flown shards stay visible";
        EXPECT_FALSE(Shard(i).GetComponent<Engine::Physics::Rigidbody>()->IsKinematic());
        EXPECT_TRUE(Shard(i).GetComponent<Engine::Physics::Collider>()->Enabled());
    }
}

TEST_F(ProtectiveElementTest, WholeArmourOnlyLosesHealthThenBreaksAllShardsWithOneSound) {
    ProtectiveElement* armour = LoadArmour(3, R"(, "_gradualBreaking": false)");
    ASSERT_NE(armour, nullptr);
    armour->TakeDamage(20, Data::ElementType::Fire);
    armour->TakeDamage(20, Data::ElementType::Water);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 10.0f);
    EXPECT_EQ(FlownCount(3), 0);
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 0);

    armour->TakeDamage(10, Data::ElementType::Other);
    EXPECT_FALSE(armour->IsAlive());
    EXPECT_EQ(FlownCount(3), 3);
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 3) << "one pulse per flown shard";
}

TEST_F(ProtectiveElementTest, HealthStaysWithinItsRangeAndTheArmourBreaksOnce) {
    ProtectiveElement* armour = LoadArmour(2, R"(, "_gradualBreaking": false,
        "_damageSettings": {"DamageMultipliers": [{"Element": "Fire", "Value": 0}, {"Element": "Water", "Value": 2}]})");
    ASSERT_NE(armour, nullptr);
    armour->TakeDamage(100, Data::ElementType::Fire);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 50.0f) << "immune to fire";
    // 50 + 30 would be 80, so the clamp to the maximum is what keeps the value at 50.
    armour->TakeDamage(-30, Data::ElementType::Other);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 50.0f) << "negative damage heals up to the maximum only";
    // Water counts double: 20 becomes 40, and 50 - 40 leaves 10.
    armour->TakeDamage(20, Data::ElementType::Water);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 10.0f);

    // Far more than is left, then more hits in the same step: nothing goes below 0, one break.
    armour->TakeDamage(100, Data::ElementType::Other);
    armour->TakeDamage(100, Data::ElementType::Other);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 0.0f);
    EXPECT_FALSE(armour->IsAlive());
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 2);

    // Heal adds straight to the 0 that is left, so the result passes the maximum of 50 that limits
    // healing through negative damage.
    armour->Heal(80);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 80.0f) << "healing has no cap";
    // Health is above 0 again here, so the refusal depends on the armour having broken and not on
    // its health.
    armour->TakeDamage(10, Data::ElementType::Other);
    EXPECT_FLOAT_EQ(armour->CurrentHealth(), 80.0f) << "a broken armour takes no more damage";
    EXPECT_FALSE(armour->IsAlive()) << "and never revives";
    EXPECT_EQ(&armour->Target(), armour);
    EXPECT_EQ(&armour->Root(), &armour->Owner());
}

TEST_F(ProtectiveElementTest, FlownShardsRiseThenShrinkAfterTheDelayAndGo) {
    ProtectiveElement* armour = LoadArmour(2, R"(, "_pushForce": 5)");
    ASSERT_NE(armour, nullptr);
    const float startY = Shard(0).GetTransform().Position().y;
    // A single hit takes all 50 health, so both shards start their delay at the same moment.
    armour->TakeDamage(50, Data::ElementType::Other);
    TestHarness::StepSeconds(0.1f, 0.02f);
    EXPECT_GT(Shard(0).GetTransform().Position().y, startY + 0.2f) << "pushed up and free";

    // 0.8 s of delay, then 0.5 s of shrinking from (1, 1, 1).
    TestHarness::StepSeconds(0.6f, 0.02f); // 0.7 s after the break
    EXPECT_FLOAT_EQ(Shard(1).GetTransform().LocalScale().x, 1.0f);
    TestHarness::StepSeconds(0.35f, 0.02f); // 1.05 s: half way
    // The scale falls by 2 per second, so 0.25 s of shrinking takes it from 1 to about 0.5. The
    // tolerance of 0.05 covers 0.025 s, a little more than one step, because 0.35 s is not a whole
    // number of steps.
    EXPECT_NEAR(Shard(1).GetTransform().LocalScale().x, 0.5f, 0.05f);
    EXPECT_TRUE(Shard(1).ActiveSelf());
    TestHarness::StepSeconds(0.3f, 0.02f); // 1.35 s
    EXPECT_FALSE(Shard(0).ActiveSelf());
    EXPECT_FALSE(Shard(1).ActiveSelf());
}
