/*
 * Checks how PointerTracker turns SDL mouse and finger events into one stream of pointers.
 * Positions come out in drawable pixels with the origin at the bottom left, whatever units came
 * in. Events pile up until ClearEvents, while Active holds the pointers still down, so the tests
 * look at both.
 */
#include "engine/platform/Pointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Engine::Platform;

namespace {

// SDL keeps motion and button data in different members of a union, so the type decides which one
// is filled.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

} // namespace

// Points are doubled and y is flipped: (100, 900) becomes x 200 and y 1920 - 1800 = 120. The move
// of 10 right and 20 up gives a delta of (20, 40), and the press position stays with the pointer
// until release.
TEST(Pointer, MouseMapsToBottomLeftPixelsWithItsPressKept) {
    PointerTracker tracker;
    tracker.SetSizes({540, 960}, {1080, 1920});     // a high-DPI window: two pixels per point
    tracker.Handle(Mouse(SDL_MOUSEMOTION, 10, 10)); // hovering is not a pointer
    EXPECT_TRUE(tracker.Events().empty());

    tracker.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
    tracker.Handle(Mouse(SDL_MOUSEMOTION, 110, 880));
    tracker.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 860));
    const auto events = tracker.Events();
    ASSERT_EQ(events.size(), 3u);
    struct Expected {
        PointerPhase Phase;
        glm::vec2 Position;
    };
    const Expected expected[] = {{PointerPhase::Pressed, {200, 120}},
                                 {PointerPhase::Moved, {220, 160}},
                                 {PointerPhase::Released, {240, 200}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].Id, MousePointerId);
        EXPECT_EQ(events[i].Phase, expected[i].Phase);
        EXPECT_EQ(events[i].Position, expected[i].Position);
        EXPECT_EQ(events[i].PressPosition, glm::vec2(200, 120));
    }
    EXPECT_EQ(events[1].Delta, glm::vec2(20, 40));
    EXPECT_TRUE(tracker.Active().empty());
}

TEST(Pointer, RightButtonAndTouchMadeMouseEventsAreIgnored) {
    PointerTracker tracker;
    tracker.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    // SDL can also report a touch as a mouse event. Taking both would make two pointers out of one
    // finger.
    tracker.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(tracker.Events().empty());
}

// Ids are small slots, not SDL's finger ids: 7001 gets 0 and 7002 gets 1. Once 7001 lifts, 7003
// takes 0 again.
TEST(Pointer, TwoFingersGetTheirOwnIdsAndReuseFreedOnes) {
    PointerTracker tracker;
    tracker.SetSizes({100, 200}, {100, 200});
    tracker.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.75f));
    tracker.Handle(Finger(SDL_FINGERDOWN, 7002, 0.5f, 0.5f));
    tracker.Handle(Finger(SDL_FINGERMOTION, 7001, 0.3f, 0.7f));
    tracker.Handle(Finger(SDL_FINGERUP, 7001, 0.3f, 0.7f));
    tracker.Handle(Finger(SDL_FINGERDOWN, 7003, 0.9f, 0.1f)); // takes the freed id 0
    const auto e = tracker.Events();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].Id, 0);
    EXPECT_EQ(e[0].Position, glm::vec2(25, 50)); // normalised, top-left in → pixels, bottom-left out
    EXPECT_EQ(e[1].Id, 1);
    EXPECT_EQ(e[1].Position, glm::vec2(50, 100));
    EXPECT_EQ(e[2].Id, 0);
    EXPECT_EQ(e[2].Phase, PointerPhase::Moved);
    EXPECT_NEAR(e[2].Position.x, 30.0f, 1e-4f);
    EXPECT_NEAR(e[2].Position.y, 60.0f, 1e-4f);
    EXPECT_EQ(e[2].PressPosition, glm::vec2(25, 50));
    EXPECT_EQ(e[3].Id, 0);
    EXPECT_EQ(e[3].Phase, PointerPhase::Released);
    EXPECT_EQ(e[4].Id, 0);
    // The third finger is near the top: (1 - 0.1) * 200 = 180.
    EXPECT_NEAR(e[4].Position.y, 180.0f, 1e-4f);
    ASSERT_EQ(tracker.Active().size(), 2u);

    tracker.ClearEvents();
    // Fingers 7002 and 7003 are still down, and each gets its own Cancelled event.
    tracker.CancelAll();
    ASSERT_EQ(tracker.Events().size(), 2u);
    EXPECT_EQ(tracker.Events()[0].Phase, PointerPhase::Cancelled);
    EXPECT_TRUE(tracker.Active().empty());
    // A finger lifting after the cancel is unknown and makes nothing.
    tracker.ClearEvents();
    tracker.Handle(Finger(SDL_FINGERUP, 7002, 0.5f, 0.5f));
    EXPECT_TRUE(tracker.Events().empty());
}
