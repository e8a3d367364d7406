/*
 * Appends a JSON object piece by piece to the caller's string, which must outlive the builder. The
 * constructor opens the brace, each member is written as a key followed by its value, and the text
 * is valid JSON only after End. Repeated keys are not detected.
 */
#include "game/analytics/AnalyticsJson.h"

#include <fmt/format.h>
#include <iterator>

namespace Analytics {

AnalyticsJson::AnalyticsJson(std::string& out) : _out(out) {
    _out.clear();
    _out.push_back('{');
}

void AnalyticsJson::AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void AnalyticsJson::Key(std::string_view key) {
    // The separator goes before every member but the first, so End has no trailing comma to
    // remove.
    if (!_first) {
        _out += ", ";
    }
    _first = false;
    AppendQuoted(_out, key);
    _out += ": ";
}

AnalyticsJson& AnalyticsJson::Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendQuoted(_out, value);
    return *this;
}

AnalyticsJson& AnalyticsJson::Number(std::string_view key, std::int64_t value) {
    Key(key);
    fmt::format_to(std::back_inserter(_out), "{}", value);
    return *this;
}

} // namespace Analytics
