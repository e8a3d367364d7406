/*
 * Splits text at a single separator character into a vector the caller owns, overwriting the
 * strings already there before adding new ones. The pointer overload unwraps its argument and
 * passes it to the optional overload, which does the work.
 */
#include "game/utility/StringExtensions.h"

#include <cstddef>
#include <stdexcept>

namespace Utility {

void StringExtensions::BufferSplit(const std::string* value, char separator,
                                   std::vector<std::string>* buffer) {
    if (value == nullptr) {
        return;
    }
    BufferSplit(std::optional<std::string_view>(*value), separator, buffer);
}

void StringExtensions::BufferSplit(std::optional<std::string_view> value, char separator,
                                   std::vector<std::string>* buffer) {
    if (!value) {
        return;
    }
    if (buffer == nullptr) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'buffer')");
    }
    const std::string_view text = *value;
    // Both the next slot to write and, at the end, the number of pieces: splitting "a,,b" into a
    // buffer of five leaves it at 3, so the resize drops two.
    std::size_t count = 0;
    const auto put = [&](std::string_view piece) {
        if (count < buffer->size()) {
            (*buffer)[count].assign(piece);
        } else {
            buffer->emplace_back(piece);
        }
        ++count;
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            put(text.substr(start, i - start));
            start = i + 1;
        }
    }
    put(text.substr(start));
    // Shrinking destroys only the surplus texts of an earlier, longer split.
    buffer->resize(count);
}

} // namespace Utility
