/*
 * Checks a text builder whose single static buffer is shared by all callers. AppendNew empties the
 * buffer before writing, Append adds to it, and ToStringClear hands the text out and empties it.
 * The buffer outlives a test, so each one leaves it empty.
 */
#include "game/utility/SB.h"

#include <gtest/gtest.h>
#include <string>

using Utility::SB;

TEST(SB, AppendNewEmptiesFirst) {
    SB::AppendNew("old text");
    SB::AppendNew("Level ");
    SB::Append("12");
    SB::Append('!');
    EXPECT_EQ(SB::GetString(), "Level 12!");
    SB::AppendNew(2.5f);
    EXPECT_EQ(SB::GetString(), "2.5");
    SB::Clear();
}

TEST(SB, FloatsUseTheShortestRoundTripText) {
    struct Case {
        float Value;
        const char* Text;
    };
    // The text is the shortest that reads back as the same float: 0.1f gives 0.1 without further
    // digits, and whole numbers have no decimal point.
    const Case cases[] = {{1.5f, "1.5"}, {0.1f, "0.1"}, {-3.f, "-3"}, {0.f, "0"}, {100.25f, "100.25"}};
    for (const auto& c : cases) {
        SB::AppendNew(c.Value);
        EXPECT_EQ(SB::GetString(), c.Text);
    }
    SB::Clear();
}

TEST(SB, ToStringClearReturnsTheTextAndEmpties) {
    SB::AppendNew("x=");
    SB::Append(1.25f);
    // Needs its own copy, since GetString refers to the buffer that has just been emptied.
    const std::string text = SB::ToStringClear();
    EXPECT_EQ(text, "x=1.25");
    EXPECT_EQ(SB::GetString(), "");
    EXPECT_TRUE(SB::StringBuilder().empty());
}

TEST(SB, OneSharedBuilderKeepsItsMemory) {
    EXPECT_EQ(&SB::StringBuilder(), &SB::GetString());
    SB::AppendNew("a text long enough to leave the small-string buffer behind");
    const auto capacity = SB::StringBuilder().capacity();
    SB::Clear();
    EXPECT_EQ(SB::StringBuilder().capacity(), capacity);
    // Shorter than the first text, so it fits the memory already held and the capacity must not
    // change.
    SB::AppendNew("another text, about as long as the first one was");
    EXPECT_EQ(SB::StringBuilder().capacity(), capacity);
    SB::Clear();
}
