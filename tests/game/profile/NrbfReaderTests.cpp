/*
 * Feeds hand-built byte streams to the binary reader and to the player data loader on top of it.
 * Two builders write the same player values in very different layouts, and both must load as the
 * record that Expected returns. The other tests go the opposite way: missing members, broken or
 * oversized streams, an object cap, a folder of stored inputs, and each cut-off prefix of a valid
 * file must end in an error or a clean result. The streams come from the Bytes helper, so a
 * mistake shared by the game's writer and reader can't hide; only the truncation test uses the
 * writer.
 */
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/nrbf/Reader.h"
#include "tests/game/profile/Bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using ProfileTests::Bytes;
namespace Nrbf = Profile::Nrbf;

// Type codes of the format, spelled out so the tests don't lean on the code under test.
constexpr std::uint8_t Int32Code = 8, Int64Code = 9, BooleanCode = 1;

// The members of a PlayerData and its rate-us record with distinct values, as another writer may
// store them. RateUsData itself is placed by each layout.
struct Member {
    const char* Name;
    // Decides how many bytes Raw writes for the value, and goes into the stream as the type code.
    std::uint8_t Code;
    // Wide enough for each kind used here; booleans are held as 0 or 1.
    std::int64_t Value;
};
// The numbers within each record all differ, so a reader that put one into the wrong field would
// fail the comparison. A change here must be repeated in Expected.
const std::vector<Member> PlayerMembers = {{"Version", Int32Code, 1},
                                           {"VisualLevelIndex", Int32Code, 4},
                                           {"ActualLevelIndex", Int32Code, 2},
                                           {"MaxActualLevelIndex", Int32Code, 3},
                                           {"SoftCurrency", Int64Code, 1234},
                                           {"PlaceInLeaderboard", Int32Code, 40},
                                           {"Killings", Int32Code, 77},
                                           {"VibroDisabled", BooleanCode, 1},
                                           {"SoundDisabled", BooleanCode, 0},
                                           {"TotalSessionsPlayed", Int32Code, 9},
                                           {"PrimaryTutorialPassed", BooleanCode, 1}};
const std::vector<Member> RateUsMembers = {
    {"RateUsDeniedCompletely", BooleanCode, 0}, {"RateUsFirstCancel", BooleanCode, 1},
    {"RateUsSecondCancel", BooleanCode, 0},     {"RateUsLevels", Int32Code, 4},
    {"RateUsSessionsPlayed", Int32Code, 6},     {"LastCancelTime", Int64Code, 1700000000}};

// Writes the bare value without its code: 8 bytes for Int64, 1 for Boolean and 4 for the rest. The
// reader can only keep its place if the code written elsewhere matches this width.
void Raw(Bytes& b, const Member& m) {
    if (m.Code == Int64Code) {
        b.I64(m.Value);
    } else if (m.Code == BooleanCode) {
        b.U8(static_cast<std::uint8_t>(m.Value));
    } else {
        b.I32(static_cast<std::int32_t>(m.Value));
    }
}

// What the members above load as.
Profile::PlayerData Expected() {
    // Members whose stored value is 0, such as SoundDisabled, are not set here. The comparison
    // relies on a fresh PlayerData having them false.
    Profile::PlayerData d;
    d.Version = 1;
    d.VisualLevelIndex = 4;
    d.ActualLevelIndex = 2;
    d.MaxActualLevelIndex = 3;
    d.SoftCurrency = 1234;
    d.PlaceInLeaderboard = 40;
    d.Killings = 77;
    d.VibroDisabled = true;
    d.TotalSessionsPlayed = 9;
    d.PrimaryTutorialPassed = true;
    d.RateUsData.RateUsFirstCancel = true;
    d.RateUsData.RateUsLevels = 4;
    d.RateUsData.RateUsSessionsPlayed = 6;
    d.RateUsData.LastCancelTime = 1700000000;
    return d;
}

// No member types, boxed primitives, members in another order with unknown ones among them (a
// string, a null), the rate-us record defined later at top level. `skip` leaves one member out.
Bytes UntypedPlayerData(std::string_view library, std::string_view skip = "") {
    // Placeholders with code 0 that mark positions only. The value loop below picks them out by
    // name, so they don't reach Raw.
    std::vector<Member> player = {{"Nickname", 0, 0}, {"RateUsData", 0, 0}, {"Legacy", 0, 0}};
    // Puts the known members, in reverse order, between Nickname and RateUsData. With nothing left
    // out the record has 11 + 3 = 14 members, and a reader that went by position would fail.
    player.insert(player.begin() + 1, PlayerMembers.rbegin(), PlayerMembers.rend());
    // Removed before anything is written, so the member count, the names and the values stay in
    // step.
    std::erase_if(player, [&](const Member& m) { return m.Name == skip; });
    std::vector<Member> rateUs = RateUsMembers;
    std::erase_if(rateUs, [&](const Member& m) { return m.Name == skip; });

    Bytes b;
    b.Header().Library(7, library);
    // Id 1 is the root that Header announces by default. The names come first, then the library
    // id, then the values.
    b.U8(3).I32(1).Str("Profile.PlayerData").I32(static_cast<std::int32_t>(player.size()));
    for (const Member& m : player) {
        b.Str(m.Name);
    }
    b.I32(7);
    // Values carry no names, so this loop must follow the same order as the one that wrote the
    // names.
    for (const Member& m : player) {
        const std::string_view name = m.Name;
        if (name == "Nickname") {
            b.U8(6).I32(4).Str("Zed");
        } else if (name == "RateUsData") {
            // Refers to an object that isn't defined yet; the reader can resolve it only after the
            // whole stream is read.
            b.U8(9).I32(5); // defined below
        } else if (name == "Legacy") {
            b.U8(10);
        } else {
            // The class record gives no member types in this layout, so each value brings its own
            // code.
            b.U8(8).U8(m.Code);
            Raw(b, m);
        }
    }
    b.U8(3).I32(5).Str("Data.RateUs.RateUsData").I32(static_cast<std::int32_t>(rateUs.size()));
    for (const Member& m : rateUs) {
        b.Str(m.Name);
    }
    b.I32(7);
    for (const Member& m : rateUs) {
        b.U8(8).U8(m.Code);
        Raw(b, m);
    }
    return b.End();
}

TEST(NrbfReader, LoadsPlayerDataFromOtherConformingLayouts) {
    // The library name plays no part in loading: the tests below use other names and get equally
    // far.
    const Bytes b = UntypedPlayerData("Game.Scripts, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
    const auto result = Profile::PlayerDataFormat::Read(b.Data);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value(), Expected());
}

// A record missing any member fails to load, naming the record and the member, as the standard
// reader fails a type whose fields are not optional. Unknown members alone are no reason.
TEST(NrbfReader, APlayerDataMissingAMemberIsRefused) {
    // Covers the first and last members of both records and the link between them. When RateUsData
    // is left out, its record is still defined in the stream but nothing refers to it, and that
    // must not be enough.
    const std::pair<const char*, const char*> cases[] = {
        {"Version", "Profile.PlayerData"},
        {"PrimaryTutorialPassed", "Profile.PlayerData"},
        {"RateUsData", "Profile.PlayerData"},
        {"RateUsDeniedCompletely", "Data.RateUs.RateUsData"},
        {"LastCancelTime", "Data.RateUs.RateUsData"},
    };
    for (const auto& [member, record] : cases) {
        const Bytes b = UntypedPlayerData("Other", member);
        const auto result = Profile::PlayerDataFormat::Read(b.Data);
        EXPECT_FALSE(result.Ok()) << member;
        // Compared in full, so the text must name the record that lacks the member and not just
        // the outer one.
        EXPECT_EQ(result.Error(), std::string("the ") + record + " record has no member " + member);
    }
}

// A typed layout whose rate-us record is of its own kind with an extra member, read again through
// a class-with-id record; an object array and a primitive array ride along as unknown members;
// null runs fill the array.
Bytes TypedPlayerDataWithArrays() {
    // Codes for the kind of each member, which this layout states ahead of the values.
    constexpr std::uint8_t Primitive = 0, Class = 4, ObjectArray = 5, PrimitiveArray = 7;
    Bytes b;
    b.Header().Library(2, "Other.Library");
    // The 3 extra members are RateUsData, Extras and Scores.
    b.U8(5).I32(1).Str("Profile.PlayerData").I32(static_cast<std::int32_t>(PlayerMembers.size()) + 3);
    b.Str("RateUsData").Str("Extras");
    for (const Member& m : PlayerMembers) {
        b.Str(m.Name);
    }
    b.Str("Scores");
    // One kind for each name, in the order of the names. The details that some kinds need follow
    // only after the whole list.
    b.U8s({Class, ObjectArray});
    for (std::size_t i = 0; i < PlayerMembers.size(); ++i) {
        b.U8(Primitive);
    }
    b.U8(PrimitiveArray);
    // Details in member order: class name and library for RateUsData, a type code for each
    // primitive, and an element type for Scores. Extras needs none, so it leaves no trace here.
    b.Str("Data.RateUs.RateUsData").I32(2);
    for (const Member& m : PlayerMembers) {
        b.U8(m.Code);
    }
    b.U8(Int32Code).I32(2);
    // RateUsData inline: typed, with one member the game doesn't know.
    b.U8(5).I32(-3).Str("Data.RateUs.RateUsData").I32(static_cast<std::int32_t>(RateUsMembers.size()) + 1);
    b.Str("Unknown");
    for (const Member& m : RateUsMembers) {
        b.Str(m.Name);
    }
    b.U8(Primitive);
    for (std::size_t i = 0; i < RateUsMembers.size(); ++i) {
        b.U8(Primitive);
    }
    b.U8(Int32Code);
    for (const Member& m : RateUsMembers) {
        b.U8(m.Code);
    }
    // First the library id, then 9 as the value of Unknown, which is the first name. The known
    // values follow without codes, because their types were stated above.
    b.I32(2).I32(9);
    for (const Member& m : RateUsMembers) {
        Raw(b, m);
    }
    b.U8(9).I32(10); // Extras: the object array below
    for (const Member& m : PlayerMembers) {
        Raw(b, m);
    }
    b.U8(9).I32(11); // Scores: the primitive array below
    // Declares array 10 with 5 elements, made up of three records: one object, one run of three
    // nulls and one boxed boolean (1 + 3 + 1).
    b.U8(16).I32(10).I32(5);
    // Object 12 takes its names and types from object -3, so only values follow, starting with 42
    // for Unknown.
    b.U8(1).I32(12).I32(-3).I32(42); // a second RateUsData through class-with-id
    for (const Member& m : RateUsMembers) {
        Raw(b, m);
    }
    b.U8(13).U8(3); // three nulls
    b.U8(8).U8(BooleanCode).U8(1);
    // Array 11 holds three Int32 values, 12 bytes in all, which is the raw size the test expects.
    b.U8(15).I32(11).I32(3).U8(Int32Code).I32(1).I32(2).I32(3);
    return b.End();
}

TEST(NrbfReader, ReusesClassMetadataAndSkipsArrays) {
    const Bytes b = TypedPlayerDataWithArrays();
    // Read once as a bare graph, to see the arrays that the player data loader passes over without
    // comment.
    const auto graph = Nrbf::Read(b.Data);
    ASSERT_TRUE(graph.Ok()) << graph.Error();
    const Nrbf::Object* array = graph.Value().Find(10);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->Values.size(), 5u);
    const Nrbf::Object* second = graph.Value().Resolve(array->Values[0]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(graph.Value().ClassOf(*second).Name, "Data.RateUs.RateUsData");
    // The null run fills indexes 1 to 3, so this looks at its middle and shows that one record was
    // spread over several elements.
    EXPECT_TRUE(array->Values[2].IsNull());
    EXPECT_EQ(graph.Value().Find(11)->RawElements.size(), 12u);

    const auto result = Profile::PlayerDataFormat::Read(b.Data);
    ASSERT_TRUE(result.Ok()) << result.Error();
    // The second RateUsData inside the array must not replace the one the player record holds, and
    // the unknown arrays must not disturb the load.
    EXPECT_EQ(result.Value(), Expected());
}

TEST(NrbfReader, RejectsBrokenStreamsWithAReason) {
    struct Case {
        const char* Name;
        Bytes Data;
        const char* Error;
    };
    // Supplies a valid header, which promises root object 1, and library 2. The reader then gets
    // past the opening and fails on what the body holds.
    const auto withRoot = [](std::function<void(Bytes&)> body) {
        Bytes b;
        b.Header().Library(2, "L");
        body(b);
        return b;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", Bytes{}, "the file is empty"});
    cases.push_back(
        {"text", Bytes{}.U8s({'{', '"', 'a'}), "not a binary serialization stream (first byte 0x7b)"});
    // The header is written out by hand, because the Bytes helper can only produce version 1.0.
    cases.push_back(
        {"version", Bytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unsupported stream version 2.0"});
    cases.push_back({"no end", withRoot([](Bytes&) {}), "the data ends before the message end record"});
    cases.push_back(
        {"undefined root", withRoot([](Bytes& b) { b.End(); }), "the root object 1 is not defined"});
    // The record itself is complete; the fault shows only when references are checked against the
    // objects that were defined.
    cases.push_back({"dangling reference", withRoot([](Bytes& b) {
                         b.U8(3).I32(1).Str("C").I32(1).Str("m").I32(2).U8(9).I32(99).End();
                     }),
                     "reference to undefined object 99"});
    cases.push_back({"unknown library",
                     withRoot([](Bytes& b) { b.U8(3).I32(1).Str("C").I32(0).I32(5).End(); }),
                     "class C names undefined library 5"});
    cases.push_back({"duplicate id",
                     withRoot([](Bytes& b) { b.U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(); }),
                     "object id 1 is defined twice"});
    // The count must be weighed against the bytes that remain before space is set aside, or a tiny
    // file could ask for room for two billion members.
    cases.push_back({"huge member count",
                     withRoot([](Bytes& b) { b.U8(3).I32(1).Str("C").I32(0x7fffffff).I32(2); }),
                     "member count 2147483647 exceeds the data left"});
    // 2147483647 elements of 8 bytes come to 17179869176, which doesn't fit in 32 bits. A size
    // worked out in 32 bits would wrap and could seem to fit.
    cases.push_back({"huge primitive array",
                     withRoot([](Bytes& b) { b.U8(15).I32(1).I32(0x7fffffff).U8(Int64Code).End(); }),
                     "the data ends inside a primitive array"});
    // Null runs take a few bytes however many elements they stand for, so the usual check against
    // the bytes left can't catch them and a limit of their own is needed.
    cases.push_back({"null flood",
                     withRoot([](Bytes& b) { b.U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff); }),
                     "too many nulls for the size of the data"});
    // The length prefix has 7 bits per byte: four bytes give 28 ones and the last adds three more,
    // which makes 2147483647, with no text after it.
    cases.push_back({"string too long", withRoot([](Bytes& b) {
                         b.U8(6).I32(1).U8s({0xff, 0xff, 0xff, 0xff, 0x07});
                     }),
                     "the data ends inside a string record"});
    cases.push_back({"trailing", withRoot([](Bytes& b) { b.U8(6).I32(1).Str("x").End().U8(0); }),
                     "unexpected data after the message end record"});
    cases.push_back(
        {"method call", withRoot([](Bytes& b) { b.U8(21); }), "remoting method records are not supported"});
    cases.push_back({"loose null", withRoot([](Bytes& b) { b.U8(10); }), "record type 10 outside an object"});
    // The object still waits for one value when the end record arrives, so the end must be refused
    // there although it is a valid record elsewhere.
    cases.push_back({"ends in object",
                     withRoot([](Bytes& b) { b.U8(3).I32(1).Str("C").I32(1).Str("m").I32(2).End(); }),
                     "the message ends inside an object"});
    // Each array has one element, which is the next array, so the nesting grows by one per record.
    // The ids run from 1 to 100 to avoid the duplicate id error, and the reader must give up at
    // its limit of 32.
    Bytes deep = withRoot([](Bytes& b) {
        for (int i = 0; i < 100; ++i) {
            b.U8(16).I32(i + 1).I32(1);
        }
    });
    cases.push_back({"deep nesting", deep, "objects are nested deeper than 32 levels"});

    for (const Case& c : cases) {
        const auto result = Nrbf::Read(c.Data.Data);
        EXPECT_FALSE(result.Ok()) << c.Name;
        // Only the start of the text is compared, so the reader may add details after the reason.
        EXPECT_TRUE(result.Error().starts_with(c.Error)) << c.Name << ": " << result.Error();
    }
}

TEST(NrbfReader, CapsTheObjectCount) {
    Bytes b;
    b.Header();
    // 40 small objects with different ids, of which number 1 serves as the root, set against a cap
    // of 32.
    for (int i = 1; i <= 40; ++i) {
        b.U8(6).I32(i).Str("");
    }
    b.End();
    Nrbf::ReadLimits limits;
    limits.MaxObjects = 32;
    const auto result = Nrbf::Read(b.Data, limits);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error().starts_with("more than 32 objects")) << result.Error();
    // The same bytes load under the default limits, so it was the cap and nothing else that
    // refused them.
    EXPECT_TRUE(Nrbf::Read(b.Data).Ok());
}

// Every checked-in input, found by fuzzing or made by hand, must give a record or an error; the
// sanitizers catch anything worse. Truncations of a valid file are replayed too.
TEST(NrbfReader, ReplaysTheRegressionCorpus) {
    const std::filesystem::path dir = std::filesystem::path(SH_FIXTURES_DIR) / "nrbf";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. The file is
        // opened in binary mode so that no byte is translated on the way.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        const auto result = Profile::PlayerDataFormat::Read(bytes);
        // Holds for a success with an empty error and for a failure with a text. A success that
        // carries an error and a failure without a reason both break it.
        EXPECT_TRUE(result.Ok() != !result.Error().empty()) << entry.path();
        // Hand-made files of other conforming layouts are named ok-*: they must load.
        if (entry.path().filename().string().starts_with("ok-")) {
            EXPECT_TRUE(result.Ok()) << entry.path() << ": " << result.Error();
        }
        ++files;
    }
    // Without this, an empty folder would pass without testing anything.
    EXPECT_GT(files, 0);

    const std::vector<std::uint8_t> valid = Profile::PlayerDataFormat::Write(Profile::PlayerData{});
    // Tries each length from 0 up to one byte short of the whole, so a cut at any point, even just
    // before the last byte, must be noticed.
    for (std::size_t n = 0; n < valid.size(); ++n) {
        const auto result = Profile::PlayerDataFormat::Read(std::span(valid).first(n));
        EXPECT_FALSE(result.Ok()) << n;
    }
}

} // namespace
