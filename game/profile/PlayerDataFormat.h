#pragma once
// PlayerData as one MS-NRBF stream: header, the game's library, the PlayerData class record with
// member types and its values, the RateUsData record inline, message end.
#include "engine/core/Result.h"
#include "game/profile/PlayerData.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Profile::PlayerDataFormat {

// The game's code library as the file names it. Files from other writers may name any library.
inline constexpr std::string_view LibraryName =
    "SoulHands, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view ClassName = "Profile.PlayerData";
inline constexpr std::string_view RateUsClassName = "Data.RateUs.RateUsData";

// Object ids of the written stream.
inline constexpr std::int32_t RootId = 1;
inline constexpr std::int32_t LibraryId = 2;
inline constexpr std::int32_t RateUsId = 3;

// A profile is a few hundred bytes; larger files are refused unread, which also bounds the
// reader's memory (a few dozen times the input at worst).
inline constexpr std::size_t MaxFileBytes = 64 * 1024;

// Replaces `out` with the stream; keeps its capacity.
void Write(const PlayerData& data, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Write(const PlayerData& data);

using ReadResult = Engine::Result<PlayerData>;

// Accepts any conforming stream whose root is a Profile.PlayerData holding every member (and a
// rate-us record holding all of its own), whatever record kinds the writer chose. Unknown members
// are skipped; integers of another width load when they fit; a missing member fails the read.
ReadResult Read(std::span<const std::uint8_t> bytes);

} // namespace Profile::PlayerDataFormat
