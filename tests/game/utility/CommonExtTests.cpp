/*
 * Pins down small helpers for lists, text, paths and numbers, giving them ordinary input along
 * with edge cases such as null entries, negative lengths and words inside tags. The tests need no
 * fixture, as the helpers work on what they are handed. The one that uses game objects builds its
 * own world and resets it before and after.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/utility/CRandom.h"
#include "game/utility/CommonExt.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using namespace Utility::CommonExt;

TEST(CommonExtTests, RemoveDuplicatesKeepsFirstOccurrencesAndTheToolsBlankSlot) {
    int a = 1, b = 2;
    std::vector<int*> list{&a, &b, &a, nullptr, &b};
    // The second argument also drops nulls, so five entries shrink to the two distinct pointers.
    RemoveDuplicates(list, true, false);
    EXPECT_EQ(list, (std::vector<int*>{&a, &b}));

    list = {&a, &a, &b};
    // With the third argument, removing a duplicate leaves one null at the end. A null that is
    // already there serves as that slot and isn't doubled, as the next case shows.
    RemoveDuplicates(list, false, true);
    EXPECT_EQ(list, (std::vector<int*>{&a, &b, nullptr}));

    list = {&a, nullptr, &a};
    RemoveDuplicates(list, false, true);
    EXPECT_EQ(list, (std::vector<int*>{&a, nullptr}));

    list = {&a, &a};
    RemoveDuplicates(list, false, false);
    EXPECT_EQ(list, (std::vector<int*>{&a}));
}

TEST(CommonExtTests, RemoveNullEntriesDropsAbsentAndDestroyedItems) {
    int a = 1;
    std::vector<int*> list{nullptr, nullptr, &a, nullptr};
    // The result tells whether something was removed, so a second call on the same list gives
    // false.
    EXPECT_TRUE(RemoveNullEntries(list));
    EXPECT_EQ(list, (std::vector<int*>{&a}));
    EXPECT_FALSE(RemoveNullEntries(list));

    TestHarness::ResetWorld();
    Engine::Scene* scene = Engine::SceneManager::CreateScene("Test");
    Engine::GameObject* kept = Engine::GameObject::Create("Kept", scene);
    Engine::GameObject* gone = Engine::GameObject::Create("Gone", scene);
    std::vector<Engine::Weak<Engine::GameObject>> refs{gone, kept, gone};
    std::vector<Engine::GameObject*> raw{gone, kept};
    Engine::GameObject::Destroy(gone);
    // The raw list is handled before the next step, while the object marked for destruction can
    // still be looked at. Weak references can wait until after it.
    EXPECT_TRUE(RemoveNullEntries(raw)); // being destroyed counts as absent
    TestHarness::Step();
    EXPECT_TRUE(RemoveNullEntries(refs));
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].Get(), kept);
    EXPECT_EQ(raw, (std::vector<Engine::GameObject*>{kept}));
    TestHarness::ResetWorld();
}

TEST(CommonExtTests, Texts) {
    EXPECT_EQ(ToLowerFirstChar("Hello"), "hello");
    EXPECT_EQ(ToLowerFirstChar("hello"), "hello");
    EXPECT_EQ(ToUpperFirstChar("hello"), "Hello");
    EXPECT_EQ(ToUpperFirstChar(""), "");
    EXPECT_EQ(Truncate(std::string("Leaderboard"), 6), "Leader");
    EXPECT_EQ(Truncate(std::string("Lead"), 6), "Lead");
    EXPECT_EQ(Truncate(std::string(""), 3), "");
    EXPECT_EQ(Truncate(std::string("abc"), -1), "");
    EXPECT_TRUE(IsAllLetters(""));
    // Letters outside ASCII take several bytes in UTF-8 and must be judged as whole characters.
    EXPECT_TRUE(IsAllLetters("Zoë"));
    EXPECT_TRUE(IsAllLetters("Иван"));
    EXPECT_FALSE(IsAllLetters("R2D2"));
    EXPECT_FALSE(IsAllLetters("a b"));
    EXPECT_TRUE(NullEmpty(""));
    EXPECT_TRUE(NullEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(NullEmpty("x"));
}

TEST(CommonExtTests, GetRightPartOfPath) {
    // The file name is cut off in each case; the last argument decides whether the named folder
    // itself is left out as well.
    EXPECT_EQ(GetRightPartOfPath("assets/levels/forest/Level1.json", "levels", false), "levels/forest");
    EXPECT_EQ(GetRightPartOfPath("assets/levels/forest/Level1.json", "levels", true), "forest");
    // Empty text means the folder was found with nothing below it, while no value means it isn't
    // in the path.
    EXPECT_EQ(GetRightPartOfPath("assets/levels/Level1.json", "levels", true), "");
    EXPECT_EQ(GetRightPartOfPath("assets/levels/Level1.json", "scenes", false), std::nullopt);
}

TEST(CommonExtTests, ReplaceWholeWordSkipsPartsOfWordsAndSpriteTags) {
    EXPECT_EQ(ReplaceWholeWord("coin coins coin", "coin", "gem", false), "gem coins gem");
    EXPECT_EQ(ReplaceWholeWord("Get <sprite>coin</sprite> coin", "coin", "gem", false),
              "Get <sprite>coin</sprite> gem");
    // The last argument ignores case when matching, but the replacement goes in exactly as
    // written.
    EXPECT_EQ(ReplaceWholeWord("Coin and coin", "coin", "gem", true), "gem and gem");
    // The word is text, not a pattern, and so is the replacement.
    EXPECT_EQ(ReplaceWholeWord("a.b axb", "a.b", "$&!", false), "$&! axb");
    EXPECT_EQ(ReplaceWholeWord("same", "", "x", false), "same");
}

TEST(CommonExtTests, Numbers) {
    EXPECT_FLOAT_EQ(Truncate(3.14159f, 2), 3.14f);
    // Digits are cut towards zero, so the result is -3.1 and not -3.2.
    EXPECT_FLOAT_EQ(Truncate(-3.14159f, 1), -3.1f);
    std::uint32_t a = 0, b = 0;
    // The first value takes the low 32 bits and the second the high ones.
    const std::uint64_t packed = PackWith(0xDEADBEEFu, 7u);
    EXPECT_EQ(packed, 0x00000007DEADBEEFull);
    Unpack(packed, a, b);
    EXPECT_EQ(a, 0xDEADBEEFu);
    EXPECT_EQ(b, 7u);
    // Rounding goes down and not towards zero: -5 gives -10 and -11 gives -20, where plain integer
    // division would lead to 0 and -10.
    for (auto [in, out] : {std::pair{-5, -10}, {-10, -10}, {-11, -20}, {0, 0}, {9, 0}, {25, 20}}) {
        EXPECT_EQ(FloorToTen(in), out) << in;
    }
    Utility::CRandom random(42);
    for (int i = 0; i < 100; ++i) {
        const double d = NextDouble(random, -2.0, 3.0);
        EXPECT_GE(d, -2.0);
        EXPECT_LT(d, 3.0);
    }
    enum class Flags : std::uint8_t { A = 1, B = 2, AB = 3 };
    EXPECT_TRUE(HasFlagUnsafe(Flags::AB, Flags::B));
    // All bits asked for must be set, and A has just one of the two in AB.
    EXPECT_FALSE(HasFlagUnsafe(Flags::A, Flags::AB));
    EXPECT_EQ(NumericTypeByte(Flags::AB), 3);
}

} // namespace
