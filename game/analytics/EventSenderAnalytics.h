#pragma once
// One analytics service's end of the tracker: a component that forwards each record to its
// service under the event and parameter names below. A sender may throw from any call; the
// tracker catches it, logs it and goes on with the next sender.
#include "engine/core/Component.h"
#include "game/analytics/LevelAnalyticsData.h"
#include "game/core/HubPayloads.h"

#include <string>
#include <string_view>

namespace Analytics {

class EventSenderAnalytics : public Engine::Component {
public:
    static constexpr std::string_view E_LevelStart = "level_start";
    static constexpr std::string_view E_LevelFinish = "level_finish";
    static constexpr std::string_view E_RateUs = "rate_us";
    static constexpr std::string_view P_LevelNumber = "level_number";
    static constexpr std::string_view P_LevelName = "level_name";
    static constexpr std::string_view P_TotalSession = "level_count";
    static constexpr std::string_view P_Result = "result";
    static constexpr std::string_view P_Time = "time";
    static constexpr std::string_view P_Progress = "progress";
    static constexpr std::string_view P_ShowReason = "show_reason";
    static constexpr std::string_view P_RateResult = "rate_result";

    // Prepares the service; called at the sender's first frame. A record may arrive before that
    // (the first level can load in the first frame), so senders prepare on first use too.
    virtual void Init() = 0;
    virtual void SendLevelStart(const LevelAnalyticsData& data) = 0;
    virtual void SendLevelFinish(const LevelAnalyticsData& data) = 0;
    virtual void SendRateUs(const Data::Analytics::RateUsTrackData& data) = 0;

    // "ObjectName (TypeName)", as error lines name a sender.
    std::string ToString() const;

protected:
    void Start() override { Init(); }
};

} // namespace Analytics
