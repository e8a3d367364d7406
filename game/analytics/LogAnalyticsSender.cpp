/*
 * Formats each analytics event as a single log line of name=value pairs behind a prefix naming the
 * component. Every send calls Init first, so the prefix is there even if an event arrives before
 * the component's own start.
 */
#include "game/analytics/LogAnalyticsSender.h"

#include "engine/core/Log.h"
#include "game/utility/EngineExt.h"

namespace Analytics {

void LogAnalyticsSender::Init() {
    // An empty prefix means it has not been built yet, which makes repeated calls cheap.
    if (_prefix.empty()) {
        _prefix = Utility::EngineExt::ComponentName(*this);
    }
}

void LogAnalyticsSender::SendLevelStart(const LevelAnalyticsData& data) {
    // Must come before the log call, which reads `_prefix`.
    Init();
    Engine::Log::Info("{}{} {}={} {}={} {}={}", _prefix, E_LevelStart, P_LevelNumber, data.LevelNumber,
                      P_LevelName, data.LevelName, P_TotalSession, data.TotalSessionsPlayed);
}

void LogAnalyticsSender::SendLevelFinish(const LevelAnalyticsData& data) {
    Init();
    Engine::Log::Info("{}{} {}={} {}={} {}={} {}={} {}={} {}={}", _prefix, E_LevelFinish, P_LevelNumber,
                      data.LevelNumber, P_LevelName, data.LevelName, P_TotalSession, data.TotalSessionsPlayed,
                      P_Result, data.CompletionResult, P_Time, data.PlayTime, P_Progress, data.Progress);
}

void LogAnalyticsSender::SendRateUs(const Data::Analytics::RateUsTrackData& data) {
    Init();
    Engine::Log::Info("{}{} {}={} {}={}", _prefix, E_RateUs, P_ShowReason, data.ShowReason, P_RateResult,
                      data.RateResult);
}

} // namespace Analytics
