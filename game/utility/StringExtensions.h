#pragma once
// Splitting into a caller's list, so that repeated splits reuse the list and its texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utility {

struct StringExtensions {
    // 1. value absent (null): return, buffer untouched.
    // 2. buffer null: throws std::invalid_argument naming "buffer" (the argument-missing error).
    // 3. Otherwise buffer receives every piece of value between consecutive separators (empty pieces
    //    included), then the piece after the last separator, always, even when empty: "" gives {""},
    //    "a,,b" gives {"a", "", "b"}, "a," gives {"a", ""}.
    // The texts already in buffer are overwritten in place, so a buffer that has held as many pieces
    // of the same lengths before takes no new memory.
    static void BufferSplit(const std::string* value, char separator, std::vector<std::string>* buffer);
    static void BufferSplit(std::optional<std::string_view> value, char separator,
                            std::vector<std::string>* buffer);
};

} // namespace Utility
