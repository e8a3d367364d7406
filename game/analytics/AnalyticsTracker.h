#pragma once
// Listens to the level flow and the rate-us popup and hands each event's record to every sender
// in `_analytics`, in list order. Each call is guarded on its own: a sender that throws, or an
// empty slot in the list, costs one error line and the others still receive the event.
//
// Also keeps the profile's count of level loads: every LoadLevel (a return to the lobby; the
// first level of a run doesn't pass through it) adds one to TotalSessionsPlayed and to the rate-us
// record's RateUsSessionsPlayed.
//
// Play time runs on the frame clock's unscaled time from the level's load (lobby time included),
// so fixed-delta runs report the same seconds every time.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/analytics/EventSenderAnalytics.h"
#include "game/analytics/LevelAnalyticsData.h"
#include "game/core/HubPayloads.h"

#include <string>
#include <string_view>
#include <vector>

namespace Analytics {

class AnalyticsTracker : public Engine::Component {
public:
    static constexpr std::string_view WinCompletionReason = "win";
    static constexpr std::string_view FailedCompletionReason = "fail";

    template <class B>
    static void Describe(B& b) {
        b.Field("_analytics", &AnalyticsTracker::_analytics);
    }

    void SendLevelStart();
    void SendLevelComplete(std::string_view completionReason);
    void SendRateUs(const Data::Analytics::RateUsTrackData& data);
    LevelAnalyticsData GatherLevelAnalytics() const;
    std::string ComputePlayTime() const;
    // "{tracker}:: Failed to {operation} to {sender}. Error: {message}" at error level.
    void OutputError(const EventSenderAnalytics* analytic, std::string_view eventName,
                     std::string_view message) const;

    // For senders made in code (tests).
    void AddSender(EventSenderAnalytics* sender) { _analytics.emplace_back(sender); }

private:
    void Awake() override;
    void OnLoadLevel();
    void OnLevelGenerationCompleted(const Data::Levels::LevelMetaData& metaData);
    // Calls `send` on every sender, each guarded; `operation` names it in error lines.
    template <typename Send>
    void ForEachSender(std::string_view operation, Send&& send);

    std::vector<Engine::Weak<EventSenderAnalytics>> _analytics;
    float _currentProgress = 0.0f;
    double _levelStartTime = 0.0;
    Data::Levels::LevelMetaData _levelMetaData;
};

} // namespace Analytics
