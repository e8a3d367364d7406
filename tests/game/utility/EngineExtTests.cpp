/*
 * Exercises the Utility::EngineExt helpers on a live engine world, from component names and
 * activity checks to colour parsing, geometry, edge insets, ids and routines. The fixture rebuilds
 * the world before each test and puts one object, Tower, into a fresh scene. Log texts and
 * generated ids are checked against that name, so renaming the object breaks several expectations.
 * Tests that need a component add a Gauge, which has no behaviour of its own.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/utility/EngineExt.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <set>

namespace {

enum class Element { Other, Water, Fire };

class Gauge : public Engine::Component {};

class EngineExtTests : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        scene = Engine::SceneManager::CreateScene("Test");
        object = Engine::GameObject::Create("Tower", scene);
    }
    void TearDown() override { TestHarness::ResetWorld(); }
    // Both pointers are borrowed from the engine world: the fixture never deletes them, and
    // ResetWorld in TearDown ends their use.
    Engine::Scene* scene = nullptr;
    Engine::GameObject* object = nullptr;
};

} // namespace

// An explicit specialisation must stand in a namespace that encloses the template, so the unnamed
// namespace is closed around it. It also has to come before anything that would instantiate
// EnumNames<Element>. The names follow the order of the enumerators.
template <>
struct Engine::Data::EnumNames<Element> {
    static constexpr std::array<std::string_view, 3> Names{"Other", "Water", "Fire"};
};

namespace {

using namespace Utility::EngineExt;

TEST_F(EngineExtTests, ComponentNamePrefixesErrorLines) {
    Gauge* gauge = object->AddComponent<Gauge>();
    EXPECT_EQ(ComponentName(*gauge), "Gauge:: (Tower) ");
    ComponentNotAssigned(*gauge);
    const auto errors = TestLog::TakeErrors();
    // ASSERT ends the test here, because errors[0] would be out of range on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Gauge:: (Tower) Component not assigned in the inspector"), std::string::npos);
}

TEST_F(EngineExtTests, IsActiveNeedsAnObjectActiveInTheHierarchyAndAnEnabledComponent) {
    Gauge* gauge = object->AddComponent<Gauge>();
    EXPECT_TRUE(IsActive(gauge));
    EXPECT_TRUE(IsActive(object));
    gauge->SetEnabled(false);
    EXPECT_FALSE(IsActive(gauge));
    // Enabled again first, so that the next false result can only come from the inactive object.
    gauge->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(IsActive(gauge));
    EXPECT_FALSE(IsActive(object));
    // A bare nullptr carries no type to choose between the component and the object form, hence
    // the cast.
    EXPECT_FALSE(IsActive(static_cast<Gauge*>(nullptr)));
    // Active again, so that only the pending destruction can make the last check false.
    object->SetActive(true);
    Engine::GameObject::Destroy(object);
    EXPECT_FALSE(IsActive(object)); // being destroyed
}

TEST_F(EngineExtTests, GetAddComponentAddsOnlyWhenMissingAndClearResetsThePlacement) {
    Gauge* added = GetAddComponent<Gauge>(*object);
    EXPECT_EQ(GetAddComponent<Gauge>(*object), added);
    Engine::Transform& t = object->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({10, 20, 30});
    t.SetLocalScale({2, 2, 2});
    Clear(t);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

TEST_F(EngineExtTests, LayerMasks) {
    struct Case {
        int mask;
        int layer;
        bool contains;
    };
    // 0b1010 has bits 1 and 3 set, so layer 1 is in and layer 2 is out. A mask of -1 has all 32
    // bits set, which makes 31 the last layer. Layers 32 and -1 must give false, where a plain
    // shift by them would be undefined.
    for (const Case& c : {Case{0b1010, 1, true}, Case{0b1010, 2, false}, Case{0, 0, false},
                          Case{-1, 31, true}, Case{-1, 32, false}, Case{1, -1, false}}) {
        EXPECT_EQ(Contains(c.mask, c.layer), c.contains) << c.mask << " " << c.layer;
    }
    EXPECT_EQ(MaskToLayer(1 << 8), 8);
    EXPECT_EQ(MaskToLayer(1), 0);
    // Bits 2 and 3 are both set and the answer is 3: the highest set bit wins. A mask without bits
    // gives -1.
    EXPECT_EQ(MaskToLayer(0b1100), 3);
    EXPECT_EQ(MaskToLayer(0), -1);
}

TEST_F(EngineExtTests, HexToColorReadsSixDigitsAndRejectsOthers) {
    const auto color = HexToColor("FF8000");
    ASSERT_TRUE(color.has_value());
    EXPECT_FLOAT_EQ(color->r, 1.0f);
    // 0x80 is 128, and the divisor is 255, so that FF becomes exactly 1.
    EXPECT_FLOAT_EQ(color->g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color->b, 0.0f);
    EXPECT_FLOAT_EQ(color->a, 1.0f);
    EXPECT_FALSE(HexToColor("#FF80").has_value());
    EXPECT_FALSE(HexToColor("GG0000").has_value());
}

TEST_F(EngineExtTests, GeometryHelpers) {
    // Each component moves on its own by at most 0.1: 0 goes to 0.1 and 1 to 0.9, while 0.5 stops
    // at 0.55 because the gap is smaller than the step.
    EXPECT_EQ(MoveTowards({0, 1, 0.5f, 1}, {1, 0, 0.55f, 1}, 0.1f), glm::vec4(0.1f, 0.9f, 0.55f, 1));
    // The hash is y times 100 with the fraction cut off: 123.7 becomes 123, where rounding would
    // give 124.
    EXPECT_EQ(ToSortHash({0, 1.237f, 0}), 123);
    EXPECT_EQ(ToSortHash({0, -0.5f, 0}), -50);
    // Points behind the origin project behind it.
    EXPECT_EQ(FindNearestPointOnRay({0, 0, 0}, {2, 0, 0}, {-3, 4, 0}), glm::vec3(-3, 0, 0));
    // A zero direction gives nothing to project on, so the origin comes back instead of the result
    // of a division by zero.
    EXPECT_EQ(FindNearestPointOnRay({1, 1, 1}, {0, 0, 0}, {5, 5, 5}), glm::vec3(1, 1, 1));

    // A pitch of 60 degrees clamped to [-30, 30]: x = tan(15 degrees), w = 1.
    const glm::quat pitch = glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0));
    // A quaternion holds the sine and cosine of half the angle. Dividing by w leaves the tangent
    // of that half, about 0.268 for 30 degrees, so the result is not of unit length.
    const glm::quat clamped = ClampXAxis(pitch, -30.0f, 30.0f);
    EXPECT_NEAR(clamped.x, std::tan(glm::radians(15.0f)), 1e-5f);
    EXPECT_FLOAT_EQ(clamped.w, 1.0f);
    const glm::quat inside =
        ClampXAxis(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)), -30.0f, 30.0f);
    // An angle inside the limits is kept but still scaled: x is tan(10 degrees), about 0.176, and
    // not the sine, about 0.174.
    EXPECT_NEAR(inside.x, std::tan(glm::radians(10.0f)), 1e-5f);
}

// Each inset moves one edge of the rectangle and leaves the other three where they are, whether
// the rectangle stretches with its parent or hangs from one anchor point off its centre.
TEST_F(EngineExtTests, EdgeInsetsMoveOneEdgeEach) {
    Engine::Platform::Screen::SetSize(1000, 2000);
    struct Case {
        glm::vec2 AnchorMin, AnchorMax, Pivot, Size;
        float Left, Right, Top, Bottom;
        Engine::UI::UiRect Expected;
    };
    // The first case fills the screen: width 1000 - 10 - 20 = 970, height 2000 - 30 - 40 = 1930,
    // with Y counted from the bottom. In the second the edges lie at 200 - 50 = 150 and 200 + 60 =
    // 260, then 500 - 80 = 420 and 500 + 70 = 570, which gives 110 by 150.
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, 10, 20, 30, 40, {10, 40, 970, 1930}},
        // Anchored at the point (200, 500): insets are measured from it, right and top inwards.
        {{0.2f, 0.25f}, {0.2f, 0.25f}, {0.5f, 0.5f}, {100, 100}, -50, -60, -70, -80, {150, 420, 110, 150}},
    };
    for (const Case& c : cases) {
        auto* rt = Engine::GameObject::Create("Panel", scene)->AddComponent<Engine::UI::RectTransform>();
        rt->SetAnchors(c.AnchorMin, c.AnchorMax);
        rt->SetPivot(c.Pivot);
        rt->SetSizeDelta(c.Size);
        SetLeft(*rt, c.Left);
        SetRight(*rt, c.Right);
        SetTop(*rt, c.Top);
        SetBottom(*rt, c.Bottom);
        SetLeft(*rt, c.Left); // again: nothing else moves
        const Engine::UI::UiRect r = rt->ScreenRect();
        EXPECT_NEAR(r.X, c.Expected.X, 1e-3f);
        EXPECT_NEAR(r.Y, c.Expected.Y, 1e-3f);
        EXPECT_NEAR(r.Width, c.Expected.Width, 1e-3f);
        EXPECT_NEAR(r.Height, c.Expected.Height, 1e-3f);
        // Left and bottom are stored as they are, right and top with the sign turned, since moving
        // those edges inwards lowers their coordinate.
        EXPECT_EQ(rt->OffsetMin(), glm::vec2(c.Left, c.Bottom));
        EXPECT_EQ(rt->OffsetMax(), glm::vec2(-c.Right, -c.Top));
    }
}

TEST_F(EngineExtTests, UniqueIdsAndRandomEnumValues) {
    // "Tower_" + 8-4-4-4-12 lower-case hex digits, version 4, variant 1.
    const auto isGuid = [](const std::string& text) {
        if (text.size() != 36) {
            return false;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            const char c = text[i];
            // The first half catches both a missing dash and a stray one; the second half then
            // checks the digits, which must be lower case.
            if (dash != (c == '-') || (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))) {
                return false;
            }
        }
        // Index 14 is the first digit of the third group, the version. Index 19 opens the fourth,
        // where this variant allows only 8, 9, a or b.
        return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
    };
    const std::string id = GenerateUniqueId(*object);
    ASSERT_EQ(id.rfind("Tower_", 0), 0u) << id;
    EXPECT_TRUE(isGuid(id.substr(6))) << id;
    EXPECT_NE(GenerateUniqueId(*object), id);
    const std::string byName = GenerateUniqueIdByName(*object);
    ASSERT_EQ(byName.rfind("Tower_", 0), 0u) << byName;
    // stoi throws when no number can be read or when it does not fit an int.
    EXPECT_NO_THROW((void)std::stoi(byName.substr(6))) << byName;

    std::set<Element> seen;
    // With three equally likely values, the chance of missing a given one in 200 draws is
    // (2/3)^200, so a missing value points to one that cannot be drawn.
    for (int i = 0; i < 200; ++i) {
        seen.insert(RandomEnumValue<Element>());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EngineExtTests, StopEndsTheRoutineAndClearsTheHandle) {
    Gauge* gauge = object->AddComponent<Gauge>();
    int ticks = 0;
    // The counter is a parameter because parameters are copied into the coroutine frame, while
    // captures would stay in the lambda object.
    auto tick = [](int* counter) -> Engine::Routine {
        for (;;) {
            ++*counter;
            co_await Engine::NextFrame();
        }
    };
    Engine::RoutineHandle handle = gauge->StartRoutine(tick(&ticks));
    TestHarness::Step(2);
    // Comparing with a snapshot keeps the test independent of how many ticks the start and the two
    // steps produce.
    const int before = ticks;
    Stop(handle, gauge);
    TestHarness::Step(2);
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(handle.IsNone());
    Stop(handle, nullptr); // nothing to stop on
}

} // namespace
