/*
 * Implements the text and number helpers that need no template. Most text functions work on bytes;
 * IsAllLetters instead walks UTF-8, with DecodeUtf8 moving the index forward and IsLetter judging
 * each code point. ReplaceWholeWord makes one pass over the original text, copying untouched
 * stretches and replacements into a separate result. No state is kept between calls.
 */
#include "game/utility/CommonExt.h"

#include <cmath>

namespace Utility::CommonExt {

std::string ToLowerFirstChar(std::string input) {
    // Explicit ranges keep the result independent of the C locale and leave the bytes of
    // multi-byte characters alone.
    if (!input.empty() && input[0] >= 'A' && input[0] <= 'Z') {
        input[0] = static_cast<char>(input[0] - 'A' + 'a');
    }
    return input;
}

std::string ToUpperFirstChar(std::string input) {
    if (!input.empty() && input[0] >= 'a' && input[0] <= 'z') {
        input[0] = static_cast<char>(input[0] - 'a' + 'A');
    }
    return input;
}

std::string Truncate(const std::string& value, int maxLength) {
    // This must come before the cast below: a negative length would become a huge unsigned one and
    // return the whole text.
    if (maxLength < 0) {
        return {};
    }
    if (value.empty() || value.size() <= static_cast<std::size_t>(maxLength)) {
        return value;
    }
    return value.substr(0, static_cast<std::size_t>(maxLength));
}

namespace {

// Decodes one UTF-8 code point at `i`, advancing `i`; -1 for a malformed sequence.
long DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) {
        return lead;
    }
    // The lead byte tells how many continuation bytes follow: 0xC3 one, 0xE2 two, 0xF0 three. A
    // stray continuation byte (0x80..0xBF) gets -1 and is rejected.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) {
        return -1;
    }
    // The mask strips the length marker. For the bytes C3 A9, 0xC3 & 0x1F leaves 3, and the loop
    // shifts it by six bits and adds 0x29, giving 0xE9.
    long cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= s.size()) {
            return -1;
        }
        const auto next = static_cast<unsigned char>(s[i++]);
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// The -1 of a malformed sequence falls in none of these ranges, so broken UTF-8 makes IsAllLetters
// return false.
bool IsLetter(long cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) {
        return true;
    }
    if (cp >= 0xC0 && cp <= 0x24F) {
        return cp != 0xD7 && cp != 0xF7; // multiplication and division signs
    }
    if (cp >= 0x386 && cp <= 0x3FF) {
        return cp != 0x387 && cp != 0x3F6;
    }
    // The gap from 0x482 to 0x489 holds a number sign and combining marks, not letters.
    return (cp >= 0x400 && cp <= 0x481) || (cp >= 0x48A && cp <= 0x52F);
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

bool IsAllLetters(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (!IsLetter(DecodeUtf8(s, i))) {
            return false;
        }
    }
    return true;
}

bool NullEmpty(std::string_view value) {
    return value.empty();
}

bool NullEmpty(const char* value) {
    return value == nullptr || *value == '\0';
}

std::optional<std::string> GetRightPartOfPath(const std::string& path, const std::string& startAfterPart,
                                              bool exclude) {
    // For "a/b/c/f.png" and "b" the parts are a, b, c and f.png, and the result is "b/c", or "c"
    // with exclude. A trailing slash yields an empty last part, so "a/b/" drops that one and keeps
    // b.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    std::size_t first = parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == startAfterPart) {
            first = i;
            break;
        }
    }
    // Only a missing part gives nullopt. A match on the last part gives an empty string, with or
    // without exclude.
    if (first == parts.size()) {
        return std::nullopt;
    }
    if (exclude) {
        ++first;
    }
    std::size_t end = parts.size();
    if (end > first && !parts.back().ends_with('/')) {
        --end; // the last part names a file
    }
    std::string out;
    for (std::size_t i = first; i < end; ++i) {
        if (!out.empty()) {
            out.push_back('/');
        }
        out += parts[i];
    }
    return out;
}

std::string ReplaceWholeWord(const std::string& text, const std::string& wordToFind,
                             const std::string& replacement, bool ignoreCase) {
    // An empty word would match at every position without consuming text.
    if (wordToFind.empty()) {
        return text;
    }
    const auto same = [ignoreCase](char a, char b) {
        if (ignoreCase) {
            a = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
            b = (b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : b;
        }
        return a == b;
    };
    const auto boundary = [&text](std::size_t p) {
        const bool before = p > 0 && IsWordChar(text[p - 1]);
        const bool after = p < text.size() && IsWordChar(text[p]);
        // An edge has a word character on exactly one side. "cat" in "cats" fails at its end,
        // where t and s are both word characters.
        return before != after;
    };
    std::string out;
    std::size_t copied = 0;
    const std::size_t n = wordToFind.size();
    for (std::size_t at = 0; at + n <= text.size(); ++at) {
        bool match = true;
        for (std::size_t k = 0; k < n && match; ++k) {
            match = same(text[at + k], wordToFind[k]);
        }
        const std::size_t end = at + n;
        if (!match || !boundary(at) || !boundary(end)) {
            continue;
        }
        // Inside a sprite tag: "<sprite>" then no '<' up to the word, or no '<' after it up to "</sprite>".
        const std::size_t lastOpen = at == 0 ? std::string::npos : text.rfind('<', at - 1);
        const bool afterSpriteOpen =
            lastOpen != std::string::npos && text.compare(lastOpen, 8, "<sprite>") == 0 && lastOpen + 8 <= at;
        const std::size_t nextOpen = text.find('<', end);
        const bool beforeSpriteClose =
            nextOpen != std::string::npos && text.compare(nextOpen, 9, "</sprite>") == 0;
        if (afterSpriteOpen || beforeSpriteClose) {
            continue;
        }
        out.append(text, copied, at - copied);
        out += replacement;
        copied = end;
        // The loop's increment then resumes at end, so matches never overlap; the inserted text is
        // not searched either, since it goes only into out.
        at = end - 1;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

float Truncate(float value, int digits) {
    const double scale = std::pow(10.0, digits);
    // 1.239 with 2 digits becomes 123.9, then 123, then 1.23. Negative digits cut before the
    // point: 27 with -1 gives 20.
    return static_cast<float>(std::trunc(static_cast<double>(value) * scale) / scale);
}

} // namespace Utility::CommonExt
