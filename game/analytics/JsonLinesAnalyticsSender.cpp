/*
 * Turns level and rating events into JSON text and appends each one to a file as its own line.
 * Each send builds its object in the shared `_line` buffer, then calls Write, which picks the file
 * if none is set yet and appends the buffer. Because `_line` is reused, an event has to be
 * complete before Write and written before the next one begins.
 */
#include "game/analytics/JsonLinesAnalyticsSender.h"

#include "engine/core/Application.h"
#include "game/analytics/AnalyticsJson.h"

#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace Analytics {

namespace {

constexpr std::string_view EventKey = "event";
constexpr std::string_view TimestampKey = "timestamp";

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The parameters every level event carries.
AnalyticsJson& LevelFields(AnalyticsJson& json, std::string_view event, const LevelAnalyticsData& data) {
    using S = EventSenderAnalytics;
    // Hands back the same builder, so a caller chains its own fields after these four and must
    // close the object with End itself.
    return json.Text(EventKey, event)
        .Text(S::P_LevelNumber, data.LevelNumber)
        .Text(S::P_LevelName, data.LevelName)
        .Text(S::P_TotalSession, data.TotalSessionsPlayed);
}

} // namespace

void JsonLinesAnalyticsSender::Init() {
    // A set `_file` doubles as the "already initialised" flag, so a later change of the data path
    // has no effect here.
    if (_file) {
        return;
    }
    const std::string& dataPath = Engine::Application::PersistentDataPath();
    // With no data path the file goes to the process's working directory.
    const std::filesystem::path folder =
        dataPath.empty() ? std::filesystem::path(".") : std::filesystem::path(dataPath);
    _file.emplace((folder / FileName).string(), (folder / OldFileName).string());
}

const std::string& JsonLinesAnalyticsSender::FilePath() const {
    // The method returns a reference, so the empty answer must outlive the call.
    static const std::string none;
    return _file ? _file->Path() : none;
}

void JsonLinesAnalyticsSender::SendLevelStart(const LevelAnalyticsData& data) {
    AnalyticsJson json(_line);
    LevelFields(json, E_LevelStart, data).Number(TimestampKey, Now()).End();
    Write();
}

void JsonLinesAnalyticsSender::SendLevelFinish(const LevelAnalyticsData& data) {
    AnalyticsJson json(_line);
    LevelFields(json, E_LevelFinish, data)
        .Text(P_Result, data.CompletionResult)
        .Text(P_Time, data.PlayTime)
        .Text(P_Progress, data.Progress)
        .Number(TimestampKey, Now())
        .End();
    Write();
}

void JsonLinesAnalyticsSender::SendRateUs(const Data::Analytics::RateUsTrackData& data) {
    AnalyticsJson json(_line);
    json.Text(EventKey, E_RateUs)
        .Text(P_ShowReason, data.ShowReason)
        .Number(P_RateResult, data.RateResult)
        .Number(TimestampKey, Now())
        .End();
    Write();
}

void JsonLinesAnalyticsSender::Write() {
    Init(); // the first level may load before this sender's first frame
    // `_file` is certain to be set here because Init has just run. The result becomes an exception
    // since the Send methods return nothing.
    if (const Engine::Result<void> written = _file->Append(_line); !written) {
        throw std::runtime_error(written.Error());
    }
}

} // namespace Analytics
