/*
 * Keeps the player's record in one process-wide state object, loads it from disk once before the
 * first scene and writes it back on demand or when the app loses focus or pauses. Setters change
 * only the record in memory; the sound and vibration ones also apply the setting, and some publish
 * the new value through the Hub. SaveData makes at most one attempt per frame, while SaveProgress
 * moves a refused attempt to a later frame. Until Init has finished loading, both do nothing, so a
 * blank record cannot replace the stored one.
 */
#include "game/profile/PlayerProfile.h"

#include "engine/audio/Listener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Phases.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/core/Hub.h"
#include "game/profile/ColorSerializationSurrogate.h"
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/SaveFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace Profile {
namespace {

struct State {
    std::string FullPath;
    std::string DirPath;
    bool IsFirstLaunch = false;
    bool LoadedPreviously = false;
    bool Initialised = false;
    // Empty until the first attempt, and an empty optional equals no number, so even a save in
    // frame 0 is let through.
    std::optional<long> SavedInFrame; // the frame of the last save attempt
    bool KeepAsidePending = false;    // an unreadable file still waits to be moved aside
    PlayerData Data;
    bool HasData = false;             // before the first load there is no record
    std::vector<std::uint8_t> Buffer; // reused by every save
    Surrogates::SurrogateSelector Selector;
    Engine::Subscription Focus;
    Engine::Subscription Pause;
    Engine::Subscription DeferredSave; // runs once in the frame after a refused SaveProgress
};

// Built on the first call, so it does not depend on the initialisation order of other source
// files.
State& S() {
    static State s;
    return s;
}

const Surrogates::ColorSerializationSurrogate ColorSS;

// Raises negatives to 0 and sets no upper limit: -3 becomes 0, 7 stays 7.
std::int32_t Clamped(std::int32_t value) {
    return std::max(value, 0);
}

// Records the outcome for SaveData: a failure leaves the flag set, so the move is tried once more
// before the next write.
Engine::Result<void> TryKeepAside() {
    Engine::Result<void> kept = SaveFile::KeepAside(PlayerProfile::FullPath(), PlayerProfile::KeptPath());
    S().KeepAsidePending = !kept;
    return kept;
}

} // namespace

void PlayerProfile::Install() {
    Engine::Startup::Add(Engine::Startup::When::BeforeFirstScene, "PlayerProfile", [] { Init(); });
}

void PlayerProfile::Init() {
    State& s = S();
    // A second call must not reload, as that would discard changes not yet saved.
    if (s.Initialised) {
        return;
    }
    s.Initialised = true;
    s.Selector.AddSurrogate<Surrogates::Color>(ColorSS);
    LoadData();
    PostProcessLoadedData();
    HandleVersioning();
    // Opens the gate that SaveData and SaveProgress check, so it comes after the record has been
    // loaded and given its version.
    s.LoadedPreviously = true;
    // The once-per-frame rule compares frame numbers, so no frame-reset routine is needed.
    s.Focus = Engine::Application::FocusChanged().Subscribe([](bool focused) {
        if (!focused) {
            SaveData();
        }
    });
    s.Pause = Engine::Application::PauseChanged().Subscribe([](bool paused) {
        if (paused) {
            SaveData();
        }
    });
}

// Ends in one of three ways: no file gives a new record, a parsed file replaces the record, and a
// file that cannot be read or parsed is moved aside and a new record is used if there is none yet.
void PlayerProfile::LoadData() {
    State& s = S();
    SaveFile::RemoveStaleTemporaries(FullPath());
    SaveFile::ReadOutcome file = SaveFile::ReadWhole(FullPath(), PlayerDataFormat::MaxFileBytes);
    if (!file.Exists) {
        CreateNewPlayerDataInstance();
        return;
    }
    bool loaded = false;
    if (file.Read) {
        PlayerDataFormat::ReadResult record = PlayerDataFormat::Read(file.Bytes);
        if (record) {
            s.Data = record.Value();
            s.HasData = true;
            loaded = true;
        } else {
            // A parse failure takes the place of the read error, so the warnings below serve both
            // cases.
            file.Error = record.Error();
        }
    }
    if (!loaded) {
        // The old contents are moved aside rather than lost to the next save.
        if (const Engine::Result<void> kept = TryKeepAside(); kept) {
            Engine::Log::Warning("PlayerProfile:: Failed to load player data ({}). Using new instance. The "
                                 "unreadable file is kept as {}",
                                 file.Error, KeptPath());
        } else {
            Engine::Log::Warning(
                "PlayerProfile:: Failed to load player data ({}). Using new instance. The unreadable "
                "file could not be kept as {}: {}",
                file.Error, KeptPath(), kept.Error());
        }
        if (!s.HasData) {
            CreateNewPlayerDataInstance();
        }
    }
    // Checked apart from loading: a record that parsed stays in use even when closing the file
    // reported an error.
    if (!file.CloseError.empty()) {
        Engine::Log::Warning("PlayerProfile:: Failed to load data stream. Reason: {}", file.CloseError);
    }
}

void PlayerProfile::SaveData() {
    State& s = S();
    const long frame = Engine::Time::FrameCount();
    if (!s.LoadedPreviously || s.SavedInFrame == frame) {
        return;
    }
    // Noted before any work, so a failed attempt also uses up the frame. If focus loss and pause
    // both arrive in frame 120, the first one writes and the second returns above.
    s.SavedInFrame = frame;
    std::error_code ec;
    std::filesystem::create_directories(DirPath(), ec);
    if (ec) {
        Engine::Log::Warning("PlayerProfile:: Failed to save player data: cannot create {}: {}", DirPath(),
                             ec.message());
        return;
    }
    // Has to come before the write below, which puts the new record at the path where the
    // unreadable file still lies.
    if (s.KeepAsidePending) {
        if (const Engine::Result<void> kept = TryKeepAside(); !kept) {
            Engine::Log::Warning("PlayerProfile:: The unreadable file could not be kept as {}: {}",
                                 KeptPath(), kept.Error());
            // TryKeepAside has just set this again, so it is cleared after the call, not before.
            s.KeepAsidePending = false; // the player's progress comes first; don't ask again
        }
    }
    PlayerDataFormat::Write(s.Data, s.Buffer);
    const SaveFile::WriteOutcome out = SaveFile::WriteAtomically(FullPath(), s.Buffer);
    if (!out.Error.empty()) {
        Engine::Log::Warning("PlayerProfile:: Failed to save player data: {}", out.Error);
    }
    if (!out.CloseError.empty()) {
        Engine::Log::Warning("PlayerProfile:: Failed to save data. Reason: {}", out.CloseError);
    }
}

// Unlike SaveData, does not drop a request made in a frame that already had an attempt. After a
// save in frame 120, a call in the same frame subscribes to Update, and the first Update with
// another frame number, normally 121, saves.
void PlayerProfile::SaveProgress() {
    State& s = S();
    if (!s.LoadedPreviously) {
        return;
    }
    const long frame = Engine::Time::FrameCount();
    if (s.SavedInFrame != frame) {
        SaveData();
        return;
    }
    if (s.DeferredSave.IsActive()) {
        return; // one save next frame writes everything changed until then
    }
    s.DeferredSave = Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update, [frame] {
        // Update may still run in the frame that subscribed, where SaveData would refuse again, so
        // the subscription waits.
        if (Engine::Time::FrameCount() == frame) {
            return;
        }
        // Ends the subscription before saving, so the callback does not repeat and a later
        // SaveProgress can schedule a new one.
        S().DeferredSave.Dispose();
        SaveData();
    });
}

bool PlayerProfile::SavePending() {
    return S().DeferredSave.IsActive();
}

// Also reached when a file exists but could not be loaded, so that case counts as a first launch
// too.
void PlayerProfile::CreateNewPlayerDataInstance() {
    S().Data = PlayerData{};
    S().HasData = true;
    S().IsFirstLaunch = true;
}

// Loading fills the record without going through the setters, so the sound and vibration settings
// are applied here.
void PlayerProfile::PostProcessLoadedData() {
    UpdateAudioState();
    UpdateVibroState();
}

// Only stamps the current version in memory; no other field is converted, and the file changes
// with the next save.
void PlayerProfile::HandleVersioning() {
    if (S().Data.Version != AppVersion) {
        S().Data.Version = AppVersion;
    }
}

void PlayerProfile::UpdateAudioState() {
    Engine::Audio::Listener::SetMasterVolume(S().Data.SoundDisabled ? 0.0f : 1.0f);
}

void PlayerProfile::UpdateVibroState() {
    Engine::Haptics::SetDisabled(S().Data.VibroDisabled);
}

std::int32_t PlayerProfile::VisualLevelIndex() {
    return S().Data.VisualLevelIndex;
}
void PlayerProfile::SetVisualLevelIndex(std::int32_t value) {
    S().Data.VisualLevelIndex = Clamped(value);
}
std::int32_t PlayerProfile::ActualLevelIndex() {
    return S().Data.ActualLevelIndex;
}
void PlayerProfile::SetActualLevelIndex(std::int32_t value) {
    S().Data.ActualLevelIndex = Clamped(value);
}
std::int32_t PlayerProfile::MaxActualLevelIndex() {
    return S().Data.MaxActualLevelIndex;
}
void PlayerProfile::SetMaxActualLevelIndex(std::int32_t value) {
    S().Data.MaxActualLevelIndex = Clamped(value);
}
std::int64_t PlayerProfile::SoftCurrency() {
    return S().Data.SoftCurrency;
}
void PlayerProfile::SetSoftCurrency(std::int64_t value) {
    // Stored before publishing, and the clamped value is what goes out: setting -50 stores and
    // publishes 0.
    S().Data.SoftCurrency = std::max<std::int64_t>(value, 0);
    Data::Hub::SoftCurrencyChanged.Publish(S().Data.SoftCurrency);
}
std::int32_t PlayerProfile::PlaceInLeaderboard() {
    return S().Data.PlaceInLeaderboard;
}
void PlayerProfile::SetPlaceInLeaderboard(std::int32_t value) {
    S().Data.PlaceInLeaderboard = Clamped(value);
}
std::int32_t PlayerProfile::Killings() {
    return S().Data.Killings;
}
void PlayerProfile::SetKillings(std::int32_t value) {
    S().Data.Killings = Clamped(value);
}
bool PlayerProfile::VibroDisabled() {
    return S().Data.VibroDisabled;
}
void PlayerProfile::SetVibroDisabled(bool value) {
    // Must precede UpdateVibroState, which reads the setting from the record. Subscribers are told
    // last, even when the value did not change.
    S().Data.VibroDisabled = value;
    UpdateVibroState();
    Data::Hub::VibroDisabled.Publish(value);
}
bool PlayerProfile::SoundDisabled() {
    return S().Data.SoundDisabled;
}
void PlayerProfile::SetSoundDisabled(bool value) {
    S().Data.SoundDisabled = value;
    UpdateAudioState();
    Data::Hub::SoundDisabled.Publish(value);
}
// Returns a copy, so edits to it count only once passed to SetRateUsData.
Data::RateUs::RateUsData PlayerProfile::RateUsData() {
    return S().Data.RateUsData;
}
void PlayerProfile::SetRateUsData(const Data::RateUs::RateUsData& value) {
    S().Data.RateUsData = value;
}
std::int32_t PlayerProfile::TotalSessionsPlayed() {
    return S().Data.TotalSessionsPlayed;
}
// Stored as given: unlike the level and killing counts, a negative number is not raised to 0.
void PlayerProfile::SetTotalSessionsPlayed(std::int32_t value) {
    S().Data.TotalSessionsPlayed = value;
}
bool PlayerProfile::PrimaryTutorialPassed() {
    return S().Data.PrimaryTutorialPassed;
}
void PlayerProfile::SetPrimaryTutorialPassed(bool value) {
    S().Data.PrimaryTutorialPassed = value;
}
std::int32_t PlayerProfile::Version() {
    return S().Data.Version;
}

// Lives beside the record, not in it, so it is never written to the file.
bool PlayerProfile::IsFirstLaunch() {
    return S().IsFirstLaunch;
}
void PlayerProfile::SetIsFirstLaunch(bool value) {
    S().IsFirstLaunch = value;
}

// Joined on the first call and cached; the reference points into the shared state, whose strings
// ResetForTests empties.
const std::string& PlayerProfile::FullPath() {
    if (S().FullPath.empty()) {
        S().FullPath = (std::filesystem::path(DirPath()) / FileName).string();
    }
    return S().FullPath;
}

const std::string& PlayerProfile::DirPath() {
    if (S().DirPath.empty()) {
        S().DirPath = (std::filesystem::path(Engine::Application::PersistentDataPath()) / DirName).string();
    }
    return S().DirPath;
}

const Surrogates::SurrogateSelector& PlayerProfile::Selector() {
    return S().Selector;
}

// Drops the subscriptions and the record without saving. Initialised becomes false again, so the
// next Init reads the file anew.
void PlayerProfile::ResetForTests() {
    State& s = S();
    s.Focus.Dispose();
    s.Pause.Dispose();
    s.DeferredSave.Dispose();
    s = State{};
}

} // namespace Profile
