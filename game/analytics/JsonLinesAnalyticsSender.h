#pragma once
// Sends every event as one JSON object on its own line of "analytics.jsonl" in the data folder:
// {"event": "level_finish", "level_number": "3", ..., "timestamp": 1798761600}. The parameters
// go under the service names of EventSenderAnalytics, as the text the tracker gave them (the star
// rating as a number); "timestamp" is the event's Unix time in seconds.
// The file keeps whole lines only and moves to "analytics.1.jsonl" at 1 MiB (JsonLinesFile); a
// write that fails throws, which the tracker reports.
#include "game/analytics/EventSenderAnalytics.h"
#include "game/analytics/JsonLinesFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace Analytics {

class JsonLinesAnalyticsSender : public EventSenderAnalytics {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view OldFileName = "analytics.1.jsonl";

    // Fixes the file under the persistent data path as it is now; later calls keep it.
    void Init() override;
    void SendLevelStart(const LevelAnalyticsData& data) override;
    void SendLevelFinish(const LevelAnalyticsData& data) override;
    void SendRateUs(const Data::Analytics::RateUsTrackData& data) override;

    // Empty until Init.
    const std::string& FilePath() const;

private:
    void Write();

    std::optional<JsonLinesFile> _file;
    std::string _line;
};

} // namespace Analytics
