#pragma once
// Sends every event to the game's log as one information line, for testers reading a run:
// "LogAnalyticsSender:: (Log) level_finish level_number=3 level_name=level_02 level_count=2
// result=win time=41 progress=100".
#include "game/analytics/EventSenderAnalytics.h"

#include <string>

namespace Analytics {

class LogAnalyticsSender : public EventSenderAnalytics {
public:
    void Init() override;
    void SendLevelStart(const LevelAnalyticsData& data) override;
    void SendLevelFinish(const LevelAnalyticsData& data) override;
    void SendRateUs(const Data::Analytics::RateUsTrackData& data) override;

private:
    std::string _prefix; // the component name, made once
};

} // namespace Analytics
