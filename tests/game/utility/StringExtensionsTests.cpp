/*
 * Drives BufferSplit with a separator and a caller-owned vector, then compares the whole vector
 * with the expected pieces. The cases cover empty pieces, a buffer that starts too long or too
 * short, and absent values and buffers; the last test checks that a second split writes into the
 * strings the first one left. Each test makes its own buffer, so the order they run in doesn't
 * matter.
 */
#include "game/utility/StringExtensions.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Utility::StringExtensions;
using Pieces = std::vector<std::string>;

namespace {

struct SplitCase {
    const char* Value;
    Pieces Expected;
};

} // namespace

TEST(StringExtensions, BufferSplitCases) {
    const SplitCase cases[] = {
        {"a,b,c", {"a", "b", "c"}}, {"a,,b", {"a", "", "b"}}, {"", {""}},       {"a,", {"a", ""}},
        {",a", {"", "a"}},          {",", {"", ""}},          {"abc", {"abc"}}, {",,", {"", "", ""}},
    };
    for (const auto& c : cases) {
        // Five stale entries outnumber the pieces of every case, so a pass also proves that the
        // surplus is dropped: "a,b,c" must leave three entries, and "" must leave one empty piece
        // rather than none.
        Pieces buffer{"stale", "entries", "here", "and", "more"};
        const std::string value = c.Value;
        StringExtensions::BufferSplit(&value, ',', &buffer);
        EXPECT_EQ(buffer, c.Expected) << '"' << c.Value << '"';
    }
}

TEST(StringExtensions, BufferSplitGrowsAnEmptyBuffer) {
    Pieces buffer;
    StringExtensions::BufferSplit(std::string_view("1;2;3;4"), ';', &buffer);
    EXPECT_EQ(buffer, (Pieces{"1", "2", "3", "4"}));
}

TEST(StringExtensions, AbsentValueLeavesTheBufferUntouched) {
    Pieces buffer{"keep", "me"};
    StringExtensions::BufferSplit(nullptr, ',', &buffer);
    EXPECT_EQ(buffer, (Pieces{"keep", "me"}));
    StringExtensions::BufferSplit(std::nullopt, ',', &buffer);
    EXPECT_EQ(buffer, (Pieces{"keep", "me"}));
    // An absent value wins over an absent buffer: step 1 returns before step 2 checks.
    EXPECT_NO_THROW(StringExtensions::BufferSplit(nullptr, ',', nullptr));
}

TEST(StringExtensions, AbsentBufferFailsNamingTheArgument) {
    const std::string value = "a,b";
    try {
        StringExtensions::BufferSplit(&value, ',', nullptr);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("buffer"), std::string::npos) << e.what();
    }
    // An empty string is still a present value, so unlike nullptr or nullopt it does not return
    // early and the missing buffer throws.
    EXPECT_THROW(StringExtensions::BufferSplit(std::string_view(""), ',', nullptr), std::invalid_argument);
}

TEST(StringExtensions, RepeatedSplitsReuseTheBuffersTexts) {
    Pieces buffer;
    // Pieces longer than the small-string buffer, so that their storage is on the heap.
    const std::string value = "the first piece of the text,the second piece of the text";
    StringExtensions::BufferSplit(&value, ',', &buffer);
    const char* storage0 = buffer[0].data();
    const char* storage1 = buffer[1].data();
    // Both new pieces have 21 characters, fewer than the 27 and 28 before them, so they fit the
    // capacity already there and the addresses can stay the same.
    const std::string again = "another piece of text,a fresh piece of text";
    StringExtensions::BufferSplit(&again, ',', &buffer);
    EXPECT_EQ(buffer, (Pieces{"another piece of text", "a fresh piece of text"}));
    EXPECT_EQ(buffer[0].data(), storage0);
    EXPECT_EQ(buffer[1].data(), storage1);
}
