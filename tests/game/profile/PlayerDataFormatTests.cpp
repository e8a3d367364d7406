/*
 * Checks the saved profile format from both sides. Records go through Write and Read and must come
 * back equal, one record is compared byte for byte with a stream built by hand, and hand-built
 * streams with a wrong class or member type must fail with an exact message. Bytes appends in the
 * order its calls are chained, so that order is the file layout. The last test carries a colour
 * through SerializationInfo, Writer and Read, the same stream machinery without PlayerDataFormat.
 */
#include "game/profile/ColorSerializationSurrogate.h"
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/nrbf/Reader.h"
#include "game/profile/nrbf/Writer.h"
#include "tests/game/profile/Bytes.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Profile::PlayerData;
using ProfileTests::Bytes;

// The integers all differ, so two swapped members change the bytes and the round trip.
// SoftCurrency needs more than 32 bits, which shows up a narrowing to Int32. The two sound and
// vibration flags are opposite for the same reason.
PlayerData DistinctRecord() {
    PlayerData d;
    d.Version = 1;
    d.VisualLevelIndex = 12;
    d.ActualLevelIndex = 3;
    d.MaxActualLevelIndex = 9;
    d.SoftCurrency = 0x123456789ALL;
    d.PlaceInLeaderboard = 41;
    d.Killings = 250;
    d.VibroDisabled = true;
    d.SoundDisabled = false;
    d.RateUsData.RateUsDeniedCompletely = false;
    d.RateUsData.RateUsFirstCancel = true;
    d.RateUsData.RateUsSecondCancel = true;
    d.RateUsData.RateUsLevels = 5;
    d.RateUsData.RateUsSessionsPlayed = 17;
    d.RateUsData.LastCancelTime = 1712345678;
    d.TotalSessionsPlayed = -4; // stored unchanged, negative or not
    d.PrimaryTutorialPassed = true;
    return d;
}

TEST(PlayerDataFormat, RoundTripsEveryField) {
    // Limits of the signed types: a detour through a narrower or unsigned type would alter at
    // least one of them.
    PlayerData extremes;
    extremes.Version = std::numeric_limits<std::int32_t>::min();
    extremes.SoftCurrency = std::numeric_limits<std::int64_t>::max();
    extremes.RateUsData.LastCancelTime = std::numeric_limits<std::int64_t>::min();
    extremes.SoundDisabled = true;
    extremes.RateUsData.RateUsDeniedCompletely = true;
    for (const PlayerData& data : {PlayerData{}, DistinctRecord(), extremes}) {
        const auto bytes = Profile::PlayerDataFormat::Write(data);
        const auto back = Profile::PlayerDataFormat::Read(bytes);
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value(), data);
    }
}

// The layout written out by hand from the format's description.
TEST(PlayerDataFormat, WritesTheDocumentedLayout) {
    constexpr std::uint8_t Primitive = 0, Class = 4;
    constexpr std::uint8_t Boolean = 1, Int32 = 8, Int64 = 9;
    Bytes b;
    // The stream header is one record byte and four 32-bit numbers, 17 bytes in all. Its first
    // number, 1, names the root object and must match the id given to the PlayerData record below.
    b.U8(0).I32(1).I32(-1).I32(1).I32(0);
    b.U8(12).I32(2).Str("SoulHands, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.U8(5).I32(1).Str("Profile.PlayerData").I32(12);
    for (const char* name : {"Version", "VisualLevelIndex", "ActualLevelIndex", "MaxActualLevelIndex",
                             "SoftCurrency", "PlaceInLeaderboard", "Killings", "VibroDisabled",
                             "SoundDisabled", "RateUsData", "TotalSessionsPlayed", "PrimaryTutorialPassed"}) {
        b.Str(name);
    }
    // One kind per member, in the order of the names above. Only the tenth, RateUsData, is a
    // class.
    b.U8s({Primitive, Primitive, Primitive, Primitive, Primitive, Primitive, Primitive, Primitive, Primitive,
           Class, Primitive, Primitive});
    // The type details follow in member order too, so the nine primitives before RateUsData come
    // first, then its class name and library id, then the two primitives after it.
    b.U8s({Int32, Int32, Int32, Int32, Int64, Int32, Int32, Boolean, Boolean});
    b.Str("Data.RateUs.RateUsData").I32(2);
    b.U8s({Int32, Boolean});
    b.I32(2); // library of PlayerData
    b.I32(1).I32(12).I32(3).I32(9).I64(0x123456789ALL).I32(41).I32(250).U8(1).U8(0);
    // The nested record sits inline where the value of RateUsData belongs, with its own id 3. The
    // outer record's last two values can only follow once it is complete.
    b.U8(5).I32(3).Str("Data.RateUs.RateUsData").I32(6);
    for (const char* name : {"RateUsDeniedCompletely", "RateUsFirstCancel", "RateUsSecondCancel",
                             "RateUsLevels", "RateUsSessionsPlayed", "LastCancelTime"}) {
        b.Str(name);
    }
    b.U8s({Primitive, Primitive, Primitive, Primitive, Primitive, Primitive});
    b.U8s({Boolean, Boolean, Boolean, Int32, Int32, Int64});
    b.I32(2);
    b.U8(0).U8(1).U8(1).I32(5).I32(17).I64(1712345678);
    b.I32(-4).U8(1);
    b.U8(11);

    EXPECT_EQ(Profile::PlayerDataFormat::Write(DistinctRecord()), b.Data);
}

TEST(PlayerDataFormat, RejectsForeignAndMistypedRecords) {
    const auto read = [](const Bytes& b) { return Profile::PlayerDataFormat::Read(b.Data).Error(); };
    Bytes other;
    // Record 3 names its members but gives no types for them, so in the cases below each value has
    // to arrive as a record of its own.
    other.Header().Library(2, "L").U8(3).I32(1).Str("Profile.Settings").I32(0).I32(2).End();
    EXPECT_EQ(read(other), "the file holds a Profile.Settings, not a Profile.PlayerData");

    // Names from the file reach the log on one line, with odd bytes escaped.
    Bytes odd;
    odd.Header().Library(2, "L").U8(3).I32(1).Str("Evil\nName\x9d").I32(0).I32(2).End();
    EXPECT_EQ(read(odd), "the file holds a Evil\\x0aName\\x9d, not a Profile.PlayerData");

    Bytes string;
    string.Header().U8(6).I32(1).Str("Profile.PlayerData").End();
    EXPECT_EQ(read(string), "the root object is no class record, not a Profile.PlayerData");

    Bytes mistyped;
    mistyped.Header().Library(2, "L").U8(3).I32(1).Str("Profile.PlayerData").I32(1).Str("Killings").I32(2);
    // Record 8 carries a typed primitive: type 1 is Boolean, then the value. The reader must
    // compare that type with the one the member needs.
    mistyped.U8(8).U8(1).U8(1).End();
    EXPECT_EQ(read(mistyped), "member Killings holds a Boolean, not an integer");

    Bytes tooWide;
    tooWide.Header().Library(2, "L").U8(3).I32(1).Str("Profile.PlayerData").I32(1).Str("Killings").I32(2);
    // An Int64 is accepted for a 32-bit member as far as its type goes; it is the value, 2^40 =
    // 1099511627776, that fails.
    tooWide.U8(8).U8(9).I64(1LL << 40).End();
    EXPECT_EQ(read(tooWide), "member Killings value 1099511627776 is out of range");

    Bytes wrongNested;
    wrongNested.Header()
        .Library(2, "L")
        .U8(3)
        .I32(1)
        .Str("Profile.PlayerData")
        .I32(1)
        .Str("RateUsData")
        .I32(2);
    wrongNested.U8(6).I32(2).Str("no").End();
    EXPECT_EQ(read(wrongNested), "member RateUsData holds a string, not a Data.RateUs.RateUsData");
}

TEST(ColorSerializationSurrogate, WritesRgbaInOrderAndReadsThemBack) {
    const Profile::Surrogates::ColorSerializationSurrogate surrogate;
    Profile::Nrbf::SerializationInfo info;
    // The four components are exact in binary, so the comparisons after the round trip need no
    // tolerance.
    surrogate.GetObjectData(Profile::Surrogates::Color(0.25f, 0.5f, 0.75f, 1.0f), info);
    ASSERT_EQ(info.Entries().size(), 4u);
    EXPECT_EQ(info.Entries()[0].Name, "r");
    EXPECT_EQ(info.Entries()[3].Name, "a");

    // Through a real stream: the colour becomes a class record of four Single members.
    std::vector<std::uint8_t> bytes;
    Profile::Nrbf::Writer w(bytes);
    // The root id 1 has to equal the id passed to Class, or Root would find no object. Likewise 2
    // ties the class to its library.
    w.Header(1);
    w.Library(2, "L");
    w.Class(1, "Engine.Color", 2, info);
    w.MessageEnd();
    const auto graph = Profile::Nrbf::Read(bytes);
    ASSERT_TRUE(graph.Ok()) << graph.Error();
    const auto back = surrogate.SetObjectData(
        Profile::Nrbf::SerializationInfo::FromObject(graph.Value(), *graph.Value().Root()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Profile::Surrogates::Color(0.25f, 0.5f, 0.75f, 1.0f));

    // Without the four members there is no colour, and the result tests false.
    EXPECT_FALSE(surrogate.SetObjectData(Profile::Nrbf::SerializationInfo{}));
}

} // namespace
