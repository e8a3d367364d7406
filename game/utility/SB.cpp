/*
 * Appends text, floats and single characters to one static string that all calls share.
 */
#include "game/utility/SB.h"

#include <charconv>

namespace Utility {
namespace {

std::string& Builder() {
    static std::string builder;
    return builder;
}

} // namespace

const std::string& SB::StringBuilder() {
    return Builder();
}

void SB::AppendNew(std::string_view text) {
    // Runs before text is read, so text must not be a view into the builder itself.
    Builder().clear();
    Append(text);
}

void SB::AppendNew(float value) {
    Builder().clear();
    Append(value);
}

void SB::Append(std::string_view text) {
    Builder().append(text);
}

void SB::Append(float value) {
    // The longest shortest-form float ("-1.17549435e-38") has 15 characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so result.ptr marks the end.
    Builder().append(buffer, result.ptr);
}

void SB::Append(char value) {
    Builder().push_back(value);
}

void SB::Clear() {
    Builder().clear();
}

const std::string& SB::GetString() {
    return Builder();
}

std::string SB::ToStringClear() {
    // Copied, not moved, since a move could give the builder's memory away.
    std::string text = Builder();
    Builder().clear();
    return text;
}

} // namespace Utility
