#pragma once
// One shared text builder, created on first use. Its memory is kept across Clear(), so
// building texts of similar length repeatedly allocates nothing after the first time.
// Static, main thread only.
#include <string>
#include <string_view>

namespace Utility {

struct SB {
    // The builder, read-only. Valid for the whole process; its content changes with every call below.
    static const std::string& StringBuilder();

    // Empty the builder, then append.
    static void AppendNew(std::string_view text);
    static void AppendNew(float value);
    static void Append(std::string_view text);
    // A float is written as the shortest text that reads back as the same float (std::to_chars:
    // "1.5", "0.1", "1e+20"; "inf", "nan"), with '.' as the decimal point in every locale.
    static void Append(float value);
    static void Append(char value);
    static void Clear();
    // The current text; the reference is valid until the builder next changes.
    static const std::string& GetString();
    // A copy of the current text, then the builder is emptied (keeping its memory).
    static std::string ToStringClear();
};

} // namespace Utility
