/*
 * Turns numbers into text and keeps each result in a map keyed by the number, with one map per
 * format. The number getters pass their map and a formatting lambda to Lookup, which runs the
 * lambda only when the key is absent. PurgeCache empties four of the five maps, so references into
 * those must not be held across it. The two bool getters bypass the maps and return constant
 * strings.
 */
#include "game/utility/StringCache.h"

#include <charconv>
#include <unordered_map>

namespace Utility {
namespace {

// std::unordered_map keeps its elements in nodes, so a reference to a stored text survives rehashing.
struct CacheState {
    std::unordered_map<std::int64_t, std::string> Cache;
    // Each format needs its own map, as one key has different texts: 7 is "7" in Cache, "7." here
    // and "07" in DoubleDigits.
    std::unordered_map<std::int64_t, std::string> DotCache;
    std::unordered_map<std::uint32_t, std::string> UIntCache;
    std::unordered_map<std::int64_t, std::string> DoubleDigits;
    std::unordered_map<std::int64_t, std::string> ThousandDot;
    std::string SB;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// Enough for the 20 characters of INT64_MIN, with room for a suffix.
constexpr std::size_t NumberBufferSize = 32;

template <class Int>
std::string Decimal(Int value) {
    char buffer[NumberBufferSize];
    const auto result = std::to_chars(buffer, buffer + NumberBufferSize, value);
    return std::string(buffer, result.ptr);
}

// "N0" in "en-US": optional '-', digits in comma groups of three from the right.
std::string Thousands(std::int64_t value) {
    const bool negative = value < 0;
    // Magnitude in unsigned arithmetic, so that INT64_MIN needs no special case.
    std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char buffer[NumberBufferSize];
    char* end = buffer + NumberBufferSize;
    char* p = end;
    int digits = 0;
    // Filled from the right, since the lowest digit comes out first: 1234567 gives 7, 6, 5, then a
    // comma before 4. The do-while makes 0 yield one digit. The longest result, for INT64_MIN,
    // takes 19 digits, 6 commas and a sign, 26 of the 32 characters.
    do {
        if (digits > 0 && digits % 3 == 0) {
            *--p = ',';
        }
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative) {
        *--p = '-';
    }
    return std::string(p, end);
}

template <class Key, class Make>
const std::string& Lookup(std::unordered_map<Key, std::string>& map, Key key, Make make) {
    const auto found = map.find(key);
    if (found != map.end()) {
        return found->second;
    }
    // make runs before the insertion, so if it throws, no entry is left behind.
    return map.emplace(key, make(key)).first->second;
}

} // namespace

const std::string& StringCache::GetString(std::int64_t value) {
    return Lookup(State().Cache, value, [](std::int64_t v) { return Decimal(v); });
}

const std::string& StringCache::GetString(std::uint32_t value) {
    return Lookup(State().UIntCache, value, [](std::uint32_t v) { return Decimal(v); });
}

const std::string& StringCache::GetDotString(std::int64_t value) {
    // append returns a reference to the temporary, but the lambda returns by value, so the text is
    // copied out before the temporary ends.
    return Lookup(State().DotCache, value, [](std::int64_t v) { return Decimal(v).append(Dot); });
}

const std::string& StringCache::GetDoubleDigitsString(std::int64_t value) {
    return Lookup(State().DoubleDigits, value,
                  [](std::int64_t v) { return v <= 9 ? std::string("0").append(Decimal(v)) : Decimal(v); });
}

const std::string& StringCache::GetThousandsString(std::int64_t value) {
    return Lookup(State().ThousandDot, value, [](std::int64_t v) { return Thousands(v); });
}

const std::string& StringCache::CachedString(bool value) {
    static const std::string trueText = "true";
    static const std::string falseText = "false";
    return value ? trueText : falseText;
}

const std::string& StringCache::CachedStringAnalytics(bool value) {
    static const std::string one = "1";
    static const std::string zero = "0";
    return value ? one : zero;
}

// The scratch builder keeps its text as well. Purged numbers are formatted again on their next
// request.
void StringCache::PurgeCache() {
    CacheState& state = State();
    state.Cache.clear();
    state.UIntCache.clear();
    state.DotCache.clear();
    state.DoubleDigits.clear();
}

std::string& StringCache::ScratchBuilder() {
    return State().SB;
}

std::size_t StringCache::CacheCount() {
    return State().Cache.size();
}
std::size_t StringCache::UIntCacheCount() {
    return State().UIntCache.size();
}
std::size_t StringCache::DotCacheCount() {
    return State().DotCache.size();
}
std::size_t StringCache::DoubleDigitsCount() {
    return State().DoubleDigits.size();
}
std::size_t StringCache::ThousandDotCount() {
    return State().ThousandDot.size();
}

} // namespace Utility
