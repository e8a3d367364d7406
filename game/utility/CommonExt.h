#pragma once
// General helpers over lists, texts and numbers.
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Utility::CommonExt {

inline constexpr int s_UIntSize = 4;
inline constexpr int s_ULongSize = 8;
inline constexpr int s_ByteSize = 1;

// What counts as an absent list item: a null pointer, an object being destroyed, a weak reference
// whose target is gone. Other value types are never absent.
template <typename T>
bool IsAbsent(const T& item) {
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<Engine::Object, Pointee>) {
            return !Engine::IsUsable(item);
        } else {
            return item == nullptr;
        }
    } else if constexpr (requires { item.Get(); }) {
        return IsAbsent(item.Get());
    } else {
        return false;
    }
}

// Keeps the first occurrence of each item, in list order; with removeNullRefs absent items go too.
// When editing in a tool (editorEditing, not removeNullRefs) and the list shrank with no absent item
// left, one absent item is appended as the blank slot the tool shows for a new entry.
template <typename T>
void RemoveDuplicates(std::vector<T>& list, bool removeNullRefs, bool editorEditing) {
    const std::size_t before = list.size();
    std::vector<T> kept;
    kept.reserve(list.size());
    for (const T& item : list) {
        if (removeNullRefs && IsAbsent(item)) {
            continue;
        }
        bool seen = false;
        for (const T& k : kept) {
            if (k == item) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            kept.push_back(item);
        }
    }
    list = std::move(kept);
    if (!removeNullRefs && editorEditing && list.size() != before) {
        bool anyAbsent = false;
        for (const T& item : list) {
            anyAbsent = anyAbsent || IsAbsent(item);
        }
        if (!anyAbsent) {
            list.push_back(T{});
        }
    }
}

// Removes every absent entry; true when any was removed.
template <typename T>
bool RemoveNullEntries(std::vector<T>& list) {
    const std::size_t removed = std::erase_if(list, [](const T& item) { return IsAbsent(item); });
    return removed > 0;
}

// First character to lower case when it is an upper-case letter (and the reverse). ASCII letters
// only; anything else is returned as is.
std::string ToLowerFirstChar(std::string input);
std::string ToUpperFirstChar(std::string input);

// (maxValue - minValue) * a double in [0, 1) from `random` + minValue. `random` is anything with
// NextDouble(), such as Utility::CRandom.
template <typename Random>
double NextDouble(Random& random, double minValue, double maxValue) {
    return (maxValue - minValue) * random.NextDouble() + minValue;
}

// The first maxLength bytes, or the text itself when it is not longer. A negative length gives "".
std::string Truncate(const std::string& value, int maxLength);
// Every character is a letter (true for ""). UTF-8 text: ASCII letters and the letters of the
// Latin-1, Latin Extended, Greek and Cyrillic blocks count.
bool IsAllLetters(std::string_view s);
bool NullEmpty(std::string_view value);
bool NullEmpty(const char* value);

// The part of a '/'-separated path from the first part equal to `startAfterPart` (after it, with
// `exclude`), joined with '/', without the last part (the file name). Nothing when no part matches.
std::optional<std::string> GetRightPartOfPath(const std::string& path, const std::string& startAfterPart,
                                              bool exclude);

// Replaces whole-word occurrences of `wordToFind` outside <sprite>...</sprite> tags. The word is
// matched literally (never as a pattern) and the replacement inserted literally; word characters
// are ASCII letters, digits and '_'.
std::string ReplaceWholeWord(const std::string& text, const std::string& wordToFind,
                             const std::string& replacement, bool ignoreCase = false);

// Truncates towards zero to `digits` decimal places.
float Truncate(float value, int digits);

// b in the high 32 bits, a in the low 32 bits.
constexpr std::uint64_t PackWith(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(b) << 32) | a;
}
constexpr void Unpack(std::uint64_t value, std::uint32_t& a, std::uint32_t& b) {
    a = static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
    b = static_cast<std::uint32_t>(value >> 32);
}

// floor(i / 10) * 10: -5 gives -10.
constexpr int FloorToTen(int i) {
    const int q = i / 10;
    return (i % 10 != 0 && i < 0 ? q - 1 : q) * 10;
}

// An enum value as an unsigned number of 32, 64 or 8 bits.
template <typename E>
requires std::is_enum_v<E>
constexpr std::uint32_t NumericType(E value) {
    return static_cast<std::uint32_t>(value);
}
template <typename E>
requires std::is_enum_v<E>
constexpr std::uint64_t NumericTypeULong(E value) {
    return static_cast<std::uint64_t>(value);
}
template <typename E>
requires std::is_enum_v<E>
constexpr std::uint8_t NumericTypeByte(E value) {
    return static_cast<std::uint8_t>(value);
}
// Whether every bit of `rhs` is set in `lhs`, without checking that E is a flag enum.
template <typename E>
requires std::is_enum_v<E>
constexpr bool HasFlagUnsafe(E lhs, E rhs) {
    return (NumericTypeULong(lhs) & NumericTypeULong(rhs)) == NumericTypeULong(rhs);
}

} // namespace Utility::CommonExt
