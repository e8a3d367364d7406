// The body and its parts under hits, shards and balance on the real ragdoll, and the soul's
// hand-out, blend and return.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Hub.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/protection/ProtectiveElement.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/ReferencingUtility.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/TestLog.h"

#include <glm/gtc/quaternion.hpp>

using namespace EnemyTest;
using Data::ElementType;

namespace {

class BodyTests : public EnemyFixture {};

TEST_F(BodyTests, HitsOnARagdollColliderReachTheEnemyScaledByThePart) {
    LoadEnemy({.HipsMultipliers =
                   R"({"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": "Fire", "Value": 2}]})"});
    Enemies::EnemyBodyPart& hips = Part("Hips");
    Data::IDamagable* found = Utility::ReferencingUtility::GetPhysRef<Data::IDamagable>(*hips.Collider());
    ASSERT_EQ(found, &hips);
    EXPECT_EQ(&found->Target(), static_cast<Data::IHealth*>(&E()));
    found->TakeDamage(10.0f, ElementType::Fire);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 80.0f);
    found->TakeDamage(10.0f, ElementType::Water);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 70.0f);
    Part("Head").TakeDamage(10.0f, ElementType::Fire); // parts scale on their own
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 60.0f);
    found->Heal(5.0f);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 65.0f);
    found->ApplyEffect(Effect(ElementType::Water));
    EXPECT_TRUE(E().HasEffect(ElementType::Water));
}

TEST_F(BodyTests, ShardsFlyOffOnceWhenTheEnemyFalls) {
    LoadEnemy({.ShardsOfHips = R"(["Ragdoll/Hips/Plate"])"});
    Engine::Transform* plateNode = E().Owner().GetTransform().Find("Ragdoll/Hips/Plate");
    ASSERT_NE(plateNode, nullptr);
    Enemies::EnemyShard& plate = *plateNode->Owner().GetComponent<Enemies::EnemyShard>();
    Engine::Physics::Rigidbody& body = *plate.Rigidbody();
    EXPECT_TRUE(body.IsKinematic()); // rides on the body
    EXPECT_FALSE(plateNode->Owner().GetComponent<Engine::Physics::Collider>()->Enabled());

    const glm::vec3 before = plateNode->Position();
    E().OnLoseBalance();
    EXPECT_EQ(plateNode->Parent(), nullptr);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(plateNode->Owner().GetComponent<Engine::Physics::Collider>()->Enabled());
    EXPECT_LT(glm::distance(plateNode->Position(), before), 1e-4f); // it stays where it was
    TestHarness::Step(1);
    const glm::vec3 v = body.Velocity();
    EXPECT_GT(v.y, 4.0f); // up and back: (0, 6.26, -3.13) per unit mass, less a step of gravity
    EXPECT_LT(v.z, -2.5f);
    EXPECT_GT(glm::length(body.AngularVelocity()), 1.0f);

    const glm::vec3 flying = plateNode->Position();
    E().OnLoseBalance(); // a second fall breaks nothing more
    EXPECT_TRUE(Part("Hips").ShardsBroken());
    EXPECT_LT(glm::distance(plateNode->Position(), flying), 1e-4f);
    EXPECT_FALSE(E().HasBalance());
}

// The enemy hears its own ragdoll: a hard push topples it, and 2.5 s after it stands again it
// walks on.
TEST_F(BodyTests, TheRagdollsFallAndGetUpHoldTheEnemy) {
    LoadEnemy();
    E().Chase({0, 0, 6});
    Engine::Ragdoll::RagdollController& ragdoll = *Body().Ragdoll();
    int regained = 0;
    auto sub = ragdoll.RegainBalance().Subscribe([&] { ++regained; });
    Engine::Physics::Rigidbody& chest = *ragdoll.Body(1);
    Part("Spine").HitMuscle({0, 0, 4000}, chest.Position());
    TestHarness::Step(2, Engine::Time::FixedDeltaTime());
    EXPECT_FALSE(E().HasBalance());
    EXPECT_FALSE(Movement().IsMoving.Value());
    for (int i = 0; i < 600 && regained == 0; ++i) {
        TestHarness::Step(1);
    }
    ASSERT_EQ(regained, 1);
    TestHarness::StepSeconds(2.4f);
    EXPECT_FALSE(E().HasBalance());
    EXPECT_FALSE(Movement().IsMoving.Value());
    TestHarness::StepSeconds(0.2f);
    EXPECT_TRUE(E().HasBalance());
    EXPECT_TRUE(Movement().IsMoving.Value());
}

class SoulTests : public EnemyFixture {
protected:
    Pooling::GenericPool* SoulPool() const {
        Pooling::GenericPooler* pooler = Pooling::PoolingExt::GetGenericPooler();
        const auto soul = Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Soul.json");
        return pooler != nullptr && soul ? pooler->FindPool(soul.Value()) : nullptr;
    }
    static float SpineBend(const Engine::GameObject& root, const char* path) {
        const glm::quat q = root.GetTransform().Find(path)->LocalRotation();
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
    }
};

// The enemy runs (spine bent 30 degrees); the soul's own first pose is the idle one (10 degrees).
TEST_F(SoulTests, TheSoulLeavesInTheEnemysPoseAndBlendsIntoItsOwn) {
    LoadEnemy();
    E().Chase({0, 0, 6});
    TestHarness::Step(3);
    ASSERT_NEAR(SpineBend(E().Owner(), "Model/Hips/Spine"), 30.0f, 0.01f);
    E().SoulAbsorptionStart();
    Enemies::EnemySoul* soul = E().GetSoul();
    ASSERT_NE(soul, nullptr);
    EXPECT_EQ(soul->Power(), E().Power());
    EXPECT_FLOAT_EQ(soul->PowerDuration(), 10.0f);
    EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 1);
    EXPECT_LT(glm::distance(soul->GetTransform().Position(), Body().MainRoot()->Position()), 1e-4f);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f);
    Engine::Animation::Animator& soulAnimator =
        *soul->Owner().GetTransform().Find("Model")->Owner().GetComponent<Engine::Animation::Animator>();
    EXPECT_FALSE(soulAnimator.Enabled());

    soul->OnSystemUpdate(0.0f); // at the start time: the enemy's pose
    EXPECT_NEAR(SpineBend(soul->Owner(), "Model/Hips/Spine"), 30.0f, 0.01f);
    TestHarness::Step(1, 0.125f);
    EXPECT_NEAR(SpineBend(soul->Owner(), "Model/Hips/Spine"), 20.0f, 0.01f);
    EXPECT_TRUE(soul->IsBlending());
    EXPECT_FALSE(soulAnimator.Enabled());
    TestHarness::Step(1, 0.125f);
    EXPECT_NEAR(SpineBend(soul->Owner(), "Model/Hips/Spine"), 10.0f, 0.01f);
    EXPECT_FALSE(soul->IsBlending());
    EXPECT_TRUE(soulAnimator.Enabled());
}

// The enemy's spine holds the soul's own first rotation negated (the same turn): halfway through
// the blend the spine still shows that turn, not a rotation of no length.
TEST_F(SoulTests, TheBlendTakesTheShortWayRound) {
    LoadEnemy();
    const glm::quat own = glm::quat(glm::radians(glm::vec3(10.0f, 0.0f, 0.0f)));
    E().Owner().GetTransform().Find("Model/Hips/Spine")->SetLocalRotation(-own);
    Enemies::EnemySoul* soul = E().GetSoul();
    ASSERT_NE(soul, nullptr);
    TestHarness::Step(1, 0.125f);
    const glm::quat half = soul->Owner().GetTransform().Find("Model/Hips/Spine")->LocalRotation();
    EXPECT_TRUE(std::isfinite(half.w));
    EXPECT_NEAR(std::abs(glm::dot(half, own)), 1.0f, 1e-5f);
}

TEST_F(SoulTests, ClearingTheLevelSendsTheSoulBackAndItReturnsFullSize) {
    LoadEnemy();
    Enemies::EnemySoul* soul = E().GetSoul();
    ASSERT_NE(soul, nullptr);
    soul->GetTransform().SetLocalScale(glm::vec3(0.0f)); // the absorber shrank it
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
    EXPECT_FALSE(soul->IsCommissioned());
    EXPECT_FALSE(soul->Owner().ActiveSelf());
    EXPECT_FALSE(soul->IsBlending());
    ASSERT_NE(SoulPool(), nullptr);
    EXPECT_EQ(SoulPool()->InUseElements().Count(), 0);
    TestHarness::Step(1);
    EXPECT_EQ(E().GetSoul(), soul); // reused
    EXPECT_EQ(soul->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// A soul whose skeleton has one bone more: no soul, nothing left registered, the enemy let go.
TEST_F(SoulTests, ASkeletonMismatchGivesNoSoulAndLeavesNothingBehind) {
    for (const bool sent : {true, false}) {
        SCOPED_TRACE(sent ? "sent" : "waiting");
        LoadEnemy({.SoulTemplate = "templates/LongSoul.json"});
        if (sent) {
            E().Chase({0, 0, 6});
        }
        E().SoulAbsorptionStart();
        TestLog::Capture().Clear();
        EXPECT_EQ(E().GetSoul(), nullptr);
        std::vector<std::string> warnings;
        for (const Engine::LogLine& line : TestLog::Capture().Lines()) {
            if (line.Level == Engine::LogLevel::Warning) {
                warnings.push_back(line.Text);
            }
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Enemy:: (Enemy) Error on pose copying: Sceletons dont match!"),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find("\"Hips/Spine/Tail\""), std::string::npos) << warnings[0];
        EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 0);
        Pooling::GenericPooler* pooler = Pooling::PoolingExt::GetGenericPooler();
        const auto longSoul =
            Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/LongSoul.json");
        ASSERT_TRUE(longSoul);
        EXPECT_EQ(pooler->FindPool(longSoul.Value())->InUseElements().Count(), 0);
        EXPECT_EQ(Movement().IsMoving.Value(), sent);
        TestHarness::ResetGame();
    }
}

// Nothing of an enemy that goes mid-hit, mid-effect or mid-soul is called afterwards.
TEST_F(SoulTests, AnEnemyDestroyedInTheMiddleOfThingsLeavesNothingDangling) {
    LoadEnemy();
    auto destroyOnDeath = Data::Hub::EnemyDied.Subscribe(
        [](Enemies::Enemy* e) { Engine::GameObject::DestroyImmediate(&e->Owner()); });
    E().ApplyEffect(Effect(ElementType::Water));
    E().ApplyEffect(Effect(ElementType::Electricity)); // dies inside the reaction
    TestHarness::Step(2);

    LoadEnemy();
    E().ApplyEffect(Effect(ElementType::Fire, 5.0f, 1000.0f)); // dies inside the effect walk
    TestHarness::Step(3);

    LoadEnemy();
    destroyOnDeath.Dispose();
    Enemies::EnemySoul* soul = E().GetSoul();
    ASSERT_NE(soul, nullptr);
    Engine::GameObject::DestroyImmediate(&E().Owner());
    TestHarness::StepSeconds(0.5f); // the soul blends on, touching nothing of the enemy
    EXPECT_FALSE(soul->IsBlending());
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
}

} // namespace

namespace {

// Armour with Fire x0.5 on a hips part with Fire x2; a copy hung one level deeper protects nothing.
constexpr const char* Armour =
    R"(, {"name": "Armour", "components": [{"type": "ProtectiveElement", "_maxHealth": 50,
    "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": "Fire", "Value": 0.5}]}}]})";
constexpr const char* DeepArmour = R"(, {"name": "Mount", "children": [{"name": "Armour", "components": [
    {"type": "ProtectiveElement", "_maxHealth": 50}]}]})";
constexpr const char* FireTimesTwo =
    R"({"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": "Fire", "Value": 2}]})";

class ArmourTests : public EnemyFixture {
protected:
    Enemies::Protection::ProtectiveElement& ArmourOf(const char* path) const {
        return *E().Owner()
                    .GetTransform()
                    .Find(path)
                    ->Owner()
                    .GetComponent<Enemies::Protection::ProtectiveElement>();
    }
};

TEST_F(ArmourTests, LivingArmourTakesTheHitsEffectsAndPushesOfItsPart) {
    LoadEnemy({.HipsMultipliers = FireTimesTwo, .HipsChildren = Armour});
    Enemies::EnemyBodyPart& hips = Part("Hips");
    Enemies::Protection::ProtectiveElement& armour = ArmourOf("Ragdoll/Hips/Armour");
    Engine::Ragdoll::RagdollController& ragdoll = *Body().Ragdoll();
    hips.TakeDamage(10.0f, ElementType::Fire); // x2 on the part, x0.5 on the armour
    EXPECT_FLOAT_EQ(armour.CurrentHealth(), 40.0f);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f);
    hips.ApplyEffect(Effect(ElementType::Fire));
    EXPECT_FALSE(E().HasEffect(ElementType::Fire));
    hips.HitMuscle({0, 0, 200}, ragdoll.Body(0)->Position());
    EXPECT_FLOAT_EQ(ragdoll.MuscleWeight(0), 1.0f);

    hips.TakeDamage(40.0f, ElementType::Fire); // breaks it
    EXPECT_FALSE(armour.IsAlive());
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f);
    hips.TakeDamage(10.0f, ElementType::Fire);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 80.0f);
    hips.ApplyEffect(Effect(ElementType::Fire));
    EXPECT_TRUE(E().HasEffect(ElementType::Fire));
    hips.HitMuscle({0, 0, 200}, ragdoll.Body(0)->Position());
    EXPECT_LT(ragdoll.MuscleWeight(0), 1.0f);
}

TEST_F(ArmourTests, ArmourHangingDeeperProtectsNothing) {
    LoadEnemy({.HipsChildren = DeepArmour});
    Part("Hips").TakeDamage(10.0f, ElementType::Other);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 90.0f);
    EXPECT_FLOAT_EQ(ArmourOf("Ragdoll/Hips/Mount/Armour").CurrentHealth(), 50.0f);
}

// Shards stay while their part is protected, and go once dissolving breaks the armour first.
TEST_F(ArmourTests, DissolvingBreaksTheArmourThenTheShardsItHeld) {
    LoadEnemy({.ShardsOfHips = R"(["Ragdoll/Hips/Plate"])", .HipsChildren = Armour});
    E().OnLoseBalance();
    EXPECT_FALSE(Part("Hips").ShardsBroken());
    E().Dissolve();
    EXPECT_FALSE(ArmourOf("Ragdoll/Hips/Armour").IsAlive());
    EXPECT_TRUE(Part("Hips").ShardsBroken());
}

} // namespace

namespace {

class AnimationSetTests : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        _root.Write("animation/Alt.overrides.json", R"({"name": "Alt", "replacements": {"Idle": "Run"}})");
        _root.Write("animation/Guard.overrides.json",
                    R"({"name": "Guard", "replacements": {"Idle": "Death"}})");
    }
    static const Engine::Animation::OverrideSet* Set(const char* name) {
        return Engine::Data::AssetDatabase::Load<Engine::Animation::OverrideSet>(std::string("animation/") +
                                                                                 name + ".overrides.json")
            .Value();
    }
};

// The body's own default set wins; without one the animator's own set stays the default.
TEST_F(AnimationSetTests, TheDefaultSetIsTheBodysOrElseTheAnimatorsOwn) {
    struct Case {
        const char* Name;
        std::string BodyFields;
        const char* Default;
    };
    const Case cases[] = {
        {"body set", R"(, "_defaultController": "animation/Alt.overrides.json")", "Alt"},
        {"animator set", "", "Alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadEnemy({.BodyFields = c.BodyFields,
                   .AnimatorFields =
                       c.BodyFields.empty() ? R"(, "_overrideSet": "animation/Alt.overrides.json")" : ""});
        Engine::Animation::Animator& animator = *Body().Animator();
        EXPECT_EQ(animator.ActiveOverrideSet(), Set(c.Default));
        Body().SetAnimatorController(Set("Guard"));
        EXPECT_EQ(animator.ActiveOverrideSet(), Set("Guard"));
        Body().SetDefaultAnimatorController();
        EXPECT_EQ(animator.ActiveOverrideSet(), Set(c.Default));
        TestHarness::ResetGame();
    }
}

} // namespace
