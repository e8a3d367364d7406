#pragma once
// Cached number texts. Screens and analytics turn the same numbers into text every frame;
// each getter builds a number's text once and afterwards returns a reference to that same stored
// text, so a repeated request allocates nothing.
//
// Returned references stay valid until PurgeCache() empties the map that holds them (the thousands
// texts are never purged, so theirs stay valid for the whole process). Entries are never evicted
// otherwise. Static, main thread only, no locks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Utility {

class StringCache {
public:
    // Suffix of the dot texts.
    static constexpr std::string_view Dot = ".";
    // Culture of the thousands texts: "N0" in "en-US", comma groups of three, no decimals.
    static constexpr std::string_view ThousandsCulture = "en-US";

    // Decimal text (1234 -> "1234", -5 -> "-5"). Kept in Cache.
    static const std::string& GetString(std::int64_t value);
    // Decimal text of an unsigned value. Kept in UIntCache.
    static const std::string& GetString(std::uint32_t value);
    // Decimal text followed by Dot (3 -> "3."). Kept in DotCache.
    static const std::string& GetDotString(std::int64_t value);
    // "0" + decimal text for every value of 9 or less, negatives included (7 -> "07", -5 -> "0-5"),
    // else the decimal text (12 -> "12"). Kept in DoubleDigits.
    static const std::string& GetDoubleDigitsString(std::int64_t value);
    // "N0" in "en-US": 1234567 -> "1,234,567", -1234 -> "-1,234". Kept in ThousandDot.
    static const std::string& GetThousandsString(std::int64_t value);

    static const std::string& CachedString(std::int64_t value) { return GetString(value); }
    // 32-bit integers widen to 64 bits and share Cache with them.
    static const std::string& CachedString(std::int32_t value) { return GetString(std::int64_t{value}); }
    static const std::string& CachedString(std::uint32_t value) { return GetString(value); }
    // "true" or "false": constant texts, not cached.
    static const std::string& CachedString(bool value);
    // A pointer would silently pick the bool overload; that is never what the caller meant.
    template <class T>
    static const std::string& CachedString(T*) = delete;
    // "1" or "0": constant texts.
    static const std::string& CachedStringAnalytics(bool value);
    template <class T>
    static const std::string& CachedStringAnalytics(T*) = delete;
    static const std::string& CachedThousandsString(std::int64_t value) { return GetThousandsString(value); }
    static const std::string& CachedThousandsString(std::int32_t value) {
        return GetThousandsString(std::int64_t{value});
    }
    static const std::string& CachedDotString(std::int32_t value) {
        return GetDotString(std::int64_t{value});
    }
    static const std::string& CachedDoubleDigits(std::int64_t value) { return GetDoubleDigitsString(value); }
    static const std::string& CachedDoubleDigits(std::int32_t value) {
        return GetDoubleDigitsString(std::int64_t{value});
    }

    // Empties Cache, UIntCache, DotCache and DoubleDigits (references into them become invalid);
    // ThousandDot keeps its entries.
    static void PurgeCache();

    // Shared scratch builder of the cache (the field SB). Independent of the SB class's builder.
    static std::string& ScratchBuilder();

    // Entry counts of the maps, for tests and diagnostics.
    static std::size_t CacheCount();
    static std::size_t UIntCacheCount();
    static std::size_t DotCacheCount();
    static std::size_t DoubleDigitsCount();
    static std::size_t ThousandDotCount();
};

} // namespace Utility
