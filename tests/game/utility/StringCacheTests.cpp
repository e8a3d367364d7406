/*
 * Checks a static cache that turns numbers into text once and then returns a reference to the same
 * string object. Signed, unsigned, dotted, two-digit and thousands texts have separate maps, and
 * many tests compare addresses instead of contents to prove that an entry was reused. The maps
 * outlive a single test, so tests that count entries purge first or compare with a count taken
 * earlier.
 */
#include "game/utility/StringCache.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Utility::StringCache;

namespace {

struct TextCase {
    std::int64_t Value;
    const char* Text;
};

} // namespace

TEST(StringCache, GetStringIsTheDefaultDecimalText) {
    const TextCase cases[] = {{0, "0"},
                              {7, "7"},
                              {1234, "1234"},
                              {-5, "-5"},
                              {1234567, "1234567"},
                              {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
                              {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringCache::GetString(c.Value), c.Text) << c.Value;
    }
    EXPECT_EQ(StringCache::GetString(std::uint32_t{4294967295u}), "4294967295");
    EXPECT_EQ(StringCache::GetString(std::uint32_t{0}), "0");
}

TEST(StringCache, AskingTwiceReturnsTheIdenticalTextObject) {
    // Keeps a reference, not a copy, because the address is what gets compared after the
    // insertions. The map must hold its elements in place while it grows, as std::unordered_map
    // does.
    const std::string& first = StringCache::GetString(std::int64_t{424242});
    // Enough new entries to force the map to rehash: the first text must not move.
    for (std::int64_t v = 0; v < 2000; ++v) {
        StringCache::GetString(1'000'000 + v);
    }
    EXPECT_EQ(&StringCache::GetString(std::int64_t{424242}), &first);
    EXPECT_EQ(&StringCache::GetString(std::uint32_t{77}), &StringCache::GetString(std::uint32_t{77}));
    EXPECT_EQ(&StringCache::GetDotString(77), &StringCache::GetDotString(77));
    EXPECT_EQ(&StringCache::GetDoubleDigitsString(7), &StringCache::GetDoubleDigitsString(7));
    EXPECT_EQ(&StringCache::GetThousandsString(7777), &StringCache::GetThousandsString(7777));
}

TEST(StringCache, ASecondRequestMakesNoNewEntry) {
    // Entries left by earlier tests would otherwise hide whether 12 was added here.
    StringCache::PurgeCache();
    StringCache::CachedString(std::int64_t{12});
    const auto count = StringCache::CacheCount();
    StringCache::CachedString(std::int64_t{12});
    // A plain int is widened to the 64-bit key, so it finds the entry made above.
    StringCache::CachedString(12);
    EXPECT_EQ(StringCache::CacheCount(), count);
}

TEST(StringCache, ThirtyTwoBitIntegersShareTheSixtyFourBitCache) {
    EXPECT_EQ(&StringCache::CachedString(std::int32_t{-31}), &StringCache::CachedString(std::int64_t{-31}));
    EXPECT_EQ(&StringCache::CachedString(std::int32_t{31}), &StringCache::GetString(std::int64_t{31}));
    // Unsigned values have their own map.
    EXPECT_EQ(&StringCache::CachedString(std::uint32_t{31}), &StringCache::GetString(std::uint32_t{31}));
    // The text is the same, but the two values live in different maps and so are different
    // objects.
    EXPECT_NE(&StringCache::CachedString(std::uint32_t{31}), &StringCache::GetString(std::int64_t{31}));
    EXPECT_EQ(StringCache::CachedString(std::uint32_t{31}), "31");
}

TEST(StringCache, DotTexts) {
    EXPECT_EQ(StringCache::GetDotString(3), "3.");
    EXPECT_EQ(StringCache::GetDotString(-12), "-12.");
    EXPECT_EQ(StringCache::CachedDotString(std::int32_t{40}), "40.");
    EXPECT_EQ(&StringCache::CachedDotString(std::int32_t{40}), &StringCache::GetDotString(40));
    EXPECT_EQ(StringCache::Dot, ".");
}

TEST(StringCache, DoubleDigitsPadEveryValueOfNineOrLess) {
    // The rule is a test for 9 or less, not for one digit: a 0 goes in front of the whole text,
    // sign included, so -5 becomes 0-5 and -12 becomes 0-12. The first value left alone is 10.
    const TextCase cases[] = {{7, "07"},  {0, "00"},    {9, "09"},   {10, "10"},
                              {12, "12"}, {123, "123"}, {-5, "0-5"}, {-12, "0-12"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringCache::GetDoubleDigitsString(c.Value), c.Text) << c.Value;
    }
    EXPECT_EQ(StringCache::CachedDoubleDigits(std::int32_t{3}), "03");
    EXPECT_EQ(StringCache::CachedDoubleDigits(std::int64_t{3}), "03");
}

TEST(StringCache, ThousandsTextsUseEnUsGroups) {
    // Groups of three are counted from the right and the minus sign is not a digit, so -999 gets
    // no comma. The smallest 64-bit value has no positive counterpart in its type, so it cannot be
    // grouped by simply negating it first.
    const TextCase cases[] = {{0, "0"},
                              {999, "999"},
                              {1000, "1,000"},
                              {1234, "1,234"},
                              {12345, "12,345"},
                              {123456, "123,456"},
                              {1234567, "1,234,567"},
                              {-1234, "-1,234"},
                              {-999, "-999"},
                              {-1000000, "-1,000,000"},
                              {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                              {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringCache::GetThousandsString(c.Value), c.Text) << c.Value;
    }
    // Written as a subtraction because 2147483648 does not fit an int: the literal would take a
    // wider type before the minus is applied.
    EXPECT_EQ(StringCache::CachedThousandsString(std::int32_t{-2147483647 - 1}), "-2,147,483,648");
    EXPECT_EQ(StringCache::CachedThousandsString(std::int64_t{5000}), "5,000");
    EXPECT_EQ(StringCache::ThousandsCulture, "en-US");
}

TEST(StringCache, BoolTextsAreConstants) {
    EXPECT_EQ(StringCache::CachedString(true), "true");
    EXPECT_EQ(StringCache::CachedString(false), "false");
    EXPECT_EQ(StringCache::CachedStringAnalytics(true), "1");
    EXPECT_EQ(StringCache::CachedStringAnalytics(false), "0");
    // Equal addresses show that the text is not built anew for each call.
    EXPECT_EQ(&StringCache::CachedString(true), &StringCache::CachedString(true));
    // Not kept in the number maps.
    StringCache::PurgeCache();
    StringCache::CachedString(true);
    StringCache::CachedStringAnalytics(false);
    EXPECT_EQ(StringCache::CacheCount(), 0u);
}

TEST(StringCache, PurgeEmptiesEveryMapButTheThousands) {
    StringCache::GetString(std::int64_t{1});
    StringCache::GetString(std::uint32_t{1});
    StringCache::GetDotString(1);
    StringCache::GetDoubleDigitsString(1);
    // This reference is used after the purge, which works only because the thousands map is
    // spared. One into an emptied map would dangle.
    const std::string& thousands = StringCache::GetThousandsString(987654);
    // Read here instead of assumed, since earlier tests may have filled this map.
    const auto thousandsCount = StringCache::ThousandDotCount();
    StringCache::PurgeCache();
    EXPECT_EQ(StringCache::CacheCount(), 0u);
    EXPECT_EQ(StringCache::UIntCacheCount(), 0u);
    EXPECT_EQ(StringCache::DotCacheCount(), 0u);
    EXPECT_EQ(StringCache::DoubleDigitsCount(), 0u);
    EXPECT_EQ(StringCache::ThousandDotCount(), thousandsCount);
    EXPECT_EQ(&StringCache::GetThousandsString(987654), &thousands);
    EXPECT_EQ(thousands, "987,654");
    // Purged values are built again on request.
    EXPECT_EQ(StringCache::GetString(std::int64_t{1}), "1");
    // The purge left nothing behind, so the value just requested is the only entry.
    EXPECT_EQ(StringCache::CacheCount(), 1u);
}

TEST(StringCache, ScratchBuilderIsShared) {
    // Written through the returned reference and read back by the next call, which shows that no
    // copy is handed out.
    StringCache::ScratchBuilder() = "abc";
    EXPECT_EQ(StringCache::ScratchBuilder(), "abc");
    EXPECT_EQ(&StringCache::ScratchBuilder(), &StringCache::ScratchBuilder());
    // Emptied again so that the text does not reach the next user of the shared builder.
    StringCache::ScratchBuilder().clear();
}
