// Rect transform layout on several screens, offsets, safe area and screen-to-local conversion.
#include "engine/ui/CanvasSystem.h"
#include "tests/engine/ui/UiFixture.h"

#include <glm/gtc/quaternion.hpp>

using Engine::UI::Canvas;
using Engine::UI::UiRect;
using UiTest::Placement;

namespace {

// Place lists anchor min, anchor max, pivot, position and size. At1080 is x, y, width and height,
// with the origin at the bottom left and y pointing up.
struct LayoutCase {
    const char* Name;
    Placement Place;
    UiRect At1080; // screen rect on 1080x1920 (canvas scale 1)
};

// Where the anchors are apart, the size is added to the distance between them. The bottom bar is
// 1080 - 80 = 1000 wide and centred, so it starts at 40. The left column is 1920 - 200 = 1720 high
// around 960, so it starts at 100. The corner pin ends 20 and 30 short of the corner: 1080 - 20 -
// 300 = 760 and 1920 - 30 - 150 = 1740.
const LayoutCase Cases[] = {
    {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
    {"offset from centre",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}},
     {540, 860, 200, 100}},
    {"top-right corner pin", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 150}}, {760, 1740, 300, 150}},
    {"bottom bar stretched", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}}, {40, 40, 1000, 120}},
    {"full screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
    {"left column", {{0, 0}, {0, 1}, {0, 0.5f}, {10, 0}, {250, -200}}, {10, 100, 250, 1720}},
};

void ExpectRect(const UiRect& actual, const UiRect& expected, const char* name) {
    EXPECT_NEAR(actual.X, expected.X, 0.01f) << name;
    EXPECT_NEAR(actual.Y, expected.Y, 0.01f) << name;
    EXPECT_NEAR(actual.Width, expected.Width, 0.01f) << name;
    EXPECT_NEAR(actual.Height, expected.Height, 0.01f) << name;
}

class Layout : public UiTest::UiFixture {};

TEST_F(Layout, TableOnReferenceAndHalfSizeScreens) {
    for (const int divisor : {1, 2}) {
        // Comes before the elements are made, so they are laid out on the screen of this size.
        Begin(1080 / divisor, 1920 / divisor);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f / static_cast<float>(divisor));
        for (const LayoutCase& c : Cases) {
            Engine::GameObject* o = Element(c.Name, nullptr, c.Place);
            const float k = 1.0f / static_cast<float>(divisor);
            // On the half-size screen the centred box {440, 910, 200, 100} becomes {220, 455, 100,
            // 50}.
            const UiRect expected{c.At1080.X * k, c.At1080.Y * k, c.At1080.Width * k, c.At1080.Height * k};
            ExpectRect(Rect(o).ScreenRect(), expected, c.Name);
        }
    }
}

TEST_F(Layout, ScaleBlendsWidthAndHeightMatching) {
    // A taller phone: width ratio 1, height ratio 2340/1920.
    const glm::vec2 reference{1080, 1920};
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1080, 2340}, reference, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1080, 2340}, reference, 1.0f), 2340.0f / 1920.0f);
    // Halfway between 1 and 1.21875 is the root of their product, about 1.104, and not the average
    // of 1.109.
    EXPECT_NEAR(Canvas::ScaleFor({1080, 2340}, reference, 0.5f), std::sqrt(2340.0f / 1920.0f), 1e-5f);
    // Landscape half size: both ratios differ, the blend is their geometric mean.
    EXPECT_NEAR(Canvas::ScaleFor({960, 540}, reference, 0.5f), std::sqrt((960.0f / 1080) * (540.0f / 1920)),
                1e-5f);

    Begin(1080, 2340);
    // The canvas size is in canvas units; times the scale it must give back the screen's pixels.
    EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), 1080.0f, 0.01f);
    EXPECT_NEAR(canvas->Size().y * canvas->ScaleFactor(), 2340.0f, 0.01f);
}

TEST_F(Layout, ChildrenAnchorInTheirParentsRectangle) {
    Engine::GameObject* panel =
        Element("Panel", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    Engine::GameObject* fill = Element("Fill", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    Engine::GameObject* dot = Element("Dot", fill, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10}});
    // The panel covers x 340 to 740 and y 860 to 1060. The fill is 20 smaller each way and
    // centred, so it starts 10 further in. The dot sits in the fill's lower right corner, which is
    // at x 730, so it starts at 720.
    ExpectRect(Rect(fill).ScreenRect(), {350, 870, 380, 180}, "fill");
    ExpectRect(Rect(dot).ScreenRect(), {720, 870, 10, 10}, "dot");
    // Rectangles are relative to the pivot.
    EXPECT_EQ(Rect(dot).Rect(), (UiRect{-10, 0, 10, 10}));
}

TEST_F(Layout, OffsetsAreTheCornersDistancesFromTheirAnchors) {
    // The pivot is off centre on purpose, since the offsets must come out the same wherever it
    // lies.
    Engine::GameObject* o = Element("Bar", nullptr, {{0, 0}, {1, 0}, {0.25f, 0.5f}, {0, 0}, {0, 0}});
    auto& rect = Rect(o);
    rect.SetOffsetMin({30, 20});
    rect.SetOffsetMax({-50, 140});
    // Read after both were set, so it also shows that setting the upper corner left the lower one
    // in place.
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(30, 20));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(-50, 140));
    // From 30 to 1080 - 50 = 1030 across, and from 20 to 140 up.
    ExpectRect(rect.ScreenRect(), {30, 20, 1000, 120}, "bar");
}

TEST_F(Layout, SafeAreaShrinksTheAreaAnElementAnchorsIn) {
    // 60 pixels are lost at the bottom and 1920 - 60 - 1760 = 100 at the top.
    Engine::Platform::Screen::SetSafeArea({0, 60, 1080, 1760}); // notch above, home bar below
    Engine::GameObject* o = Element("Safe", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ExpectRect(Rect(o).ScreenRect(), {0, 0, 1080, 1920}, "ignores the safe area");
    Rect(o).SetFitSafeArea(true);
    ExpectRect(Rect(o).ScreenRect(), {0, 60, 1080, 1760}, "fits the safe area");
}

TEST_F(Layout, ScreenPointToLocalPointFollowsScaleAndRotation) {
    Begin(540, 960);
    // The pivot is the lower left corner and sits at the screen's centre, pixel {270, 480}, so
    // local points are measured from there.
    Engine::GameObject* o =
        Element("Card", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}});
    glm::vec2 local;
    ASSERT_TRUE(Engine::UI::ScreenPointToLocalPointInRectangle(Rect(o), {270 + 50, 480 + 25}, local));
    EXPECT_NEAR(local.x, 100.0f, 1e-3f); // half scale: 50 pixels are 100 units
    EXPECT_NEAR(local.y, 50.0f, 1e-3f);

    // Turned a quarter about its pivot: what was above is now to the left.
    o->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // After the turn the card's x axis points up and its y axis to the left. 50 pixels up are 100
    // units of x and 25 pixels left are 50 units of y.
    ASSERT_TRUE(Engine::UI::ScreenPointToLocalPointInRectangle(Rect(o), {270 - 25, 480 + 50}, local));
    EXPECT_NEAR(local.x, 100.0f, 1e-3f);
    EXPECT_NEAR(local.y, 50.0f, 1e-3f);
    EXPECT_TRUE(Engine::UI::RectangleContainsScreenPoint(Rect(o), {260, 500}));
    // 30 pixels right and 20 up of the pivot is local {40, -60}, outside the turned card. Before
    // the turn it would have been {60, 40}, which is inside.
    EXPECT_FALSE(Engine::UI::RectangleContainsScreenPoint(Rect(o), {300, 500}));

    // A card scaled to nothing has no inverse to map the point back with, so the conversion
    // reports failure.
    o->GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(Engine::UI::ScreenPointToLocalPointInRectangle(Rect(o), {270, 480}, local));
}

} // namespace
