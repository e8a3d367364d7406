/*
 * Turns hub events into analytics records and passes them to the senders. The end of level
 * generation stores the level's metadata and start time, progress events keep the latest value,
 * and a win or a loss combines all of these into the finish record. A finish record therefore
 * describes the level whose generation completed last.
 */
#include "game/analytics/AnalyticsTracker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/analytics/AnalyticsFormat.h"
#include "game/core/Hub.h"
#include "game/levels/LevelData.h"
#include "game/profile/PlayerProfile.h"
#include "game/utility/EngineExt.h"
#include "game/utility/StringCache.h"

#include <exception>

namespace Analytics {

using Profile::PlayerProfile;
using Utility::StringCache;

void AnalyticsTracker::Awake() {
    using Data::Hub;
    // The handlers capture `this`, so no subscription may outlive the component; each one is
    // handed to Own.
    Own(Hub::LoadLevel.Subscribe([this] { OnLoadLevel(); }));
    Own(Hub::LevelGenerationCompleted.Subscribe(
        [this](const Data::Levels::LevelMetaData& metaData) { OnLevelGenerationCompleted(metaData); }));
    Own(Hub::LevelProgressChanged.Subscribe([this](float progress) { _currentProgress = progress; }));
    Own(Hub::LevelComplete.Subscribe([this] { SendLevelComplete(WinCompletionReason); }));
    Own(Hub::LevelFailed.Subscribe([this] { SendLevelComplete(FailedCompletionReason); }));
    Own(Hub::TrackRateUs.Subscribe(
        [this](const Data::Analytics::RateUsTrackData& data) { SendRateUs(data); }));
}

void AnalyticsTracker::OnLoadLevel() {
    PlayerProfile::SetTotalSessionsPlayed(PlayerProfile::TotalSessionsPlayed() + 1);
    // This is a copy: the new count reaches the profile only through SetRateUsData, which also
    // writes the other fields back unchanged.
    Data::RateUs::RateUsData rateUs = PlayerProfile::RateUsData();
    rateUs.RateUsSessionsPlayed += 1;
    PlayerProfile::SetRateUsData(rateUs);
}

void AnalyticsTracker::OnLevelGenerationCompleted(const Data::Levels::LevelMetaData& metaData) {
    // Stored before SendLevelStart, which reads it through GatherLevelAnalytics; sent first, the
    // record would describe the previous level.
    _levelMetaData = metaData;
    _levelStartTime = Engine::Time::UnscaledTime();
    SendLevelStart();
}

LevelAnalyticsData AnalyticsTracker::GatherLevelAnalytics() const {
    LevelAnalyticsData data;
    // The index counts from 0 and the reported number from 1, so index 0 gives "1". Widening
    // before the addition keeps a narrower index type from overflowing.
    data.LevelNumber = StringCache::CachedString(std::int64_t{_levelMetaData.VisualLevelIndex} + 1);
    data.TotalSessionsPlayed = StringCache::CachedString(PlayerProfile::TotalSessionsPlayed());
    // Without level data the name keeps the record's default, and the event is still sent.
    if (_levelMetaData.LevelData != nullptr) {
        data.LevelName = _levelMetaData.LevelData->Name();
    }
    return data;
}

std::string AnalyticsTracker::ComputePlayTime() const {
    // Started at 10.0 and read at 73.9, the difference of 63.9 is reported as "63".
    const long seconds = AnalyticsFormat::WholeSeconds(Engine::Time::UnscaledTime() - _levelStartTime);
    return StringCache::CachedString(std::int64_t{seconds});
}

void AnalyticsTracker::SendLevelStart() {
    const LevelAnalyticsData record = GatherLevelAnalytics();
    ForEachSender("SendLevelStart", [&](EventSenderAnalytics& sender) { sender.SendLevelStart(record); });
}

void AnalyticsTracker::SendLevelComplete(std::string_view completionReason) {
    LevelAnalyticsData record = GatherLevelAnalytics();
    record.CompletionResult = completionReason;
    record.PlayTime = ComputePlayTime();
    // A last progress of 0.421 is sent as "43".
    record.Progress = StringCache::CachedString(AnalyticsFormat::ProgressPercent(_currentProgress));
    ForEachSender("SendLevelComplete", [&](EventSenderAnalytics& sender) { sender.SendLevelFinish(record); });
}

void AnalyticsTracker::SendRateUs(const Data::Analytics::RateUsTrackData& data) {
    ForEachSender("SendRateUs", [&](EventSenderAnalytics& sender) { sender.SendRateUs(data); });
}

// The body is visible only in this file, so calls to it have to stay here.
template <typename Send>
void AnalyticsTracker::ForEachSender(std::string_view operation, Send&& send) {
    // By index: a sender may, through the log or the hub, make the list grow under us.
    for (std::size_t i = 0; i < _analytics.size(); ++i) {
        // The pointer is copied out of the slot, so it stays usable if `send` makes the list grow
        // and move its storage.
        EventSenderAnalytics* sender = _analytics[i].Get();
        if (!Engine::IsUsable(sender)) {
            OutputError(nullptr, operation, "empty sender slot");
            continue;
        }
        // The try sits inside the loop; around it, the first throw would end delivery for the
        // senders that follow.
        try {
            send(*sender);
        } catch (const std::exception& ex) {
            OutputError(sender, operation, ex.what());
        } catch (...) {
            OutputError(sender, operation, "unknown error");
        }
    }
}

// A null `analytic` stands for an empty slot and gives, for example, "Failed to SendRateUs to
// null. Error: empty sender slot".
void AnalyticsTracker::OutputError(const EventSenderAnalytics* analytic, std::string_view eventName,
                                   std::string_view message) const {
    Engine::Log::Error("{}:: Failed to {} to {}. Error: {}", Utility::EngineExt::ComponentName(*this),
                       eventName, analytic != nullptr ? analytic->ToString() : std::string("null"), message);
}

} // namespace Analytics
