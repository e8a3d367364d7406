#pragma once
// Builds one flat JSON object into a reused string: {"key": "text", "key": 12}.
#include <cstdint>
#include <string>
#include <string_view>

namespace Analytics {

class AnalyticsJson {
public:
    // Starts the object in `out`, replacing what it held (its capacity is kept).
    explicit AnalyticsJson(std::string& out);
    AnalyticsJson& Text(std::string_view key, std::string_view value);
    AnalyticsJson& Number(std::string_view key, std::int64_t value);
    // Closes the object; the string holds it whole.
    void End() { _out.push_back('}'); }

    // Appends `text` as a JSON string, quotes included: quotes, backslashes and control
    // characters escaped, other bytes (UTF-8) as they are.
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void Key(std::string_view key);
    std::string& _out;
    bool _first = true;
};

} // namespace Analytics
