// The game binary: reads the command line, wires the game and runs the frame loop.
//
// One frame: platform events (pointers, focus, pause, the pause key) -> World::Step (fixed steps,
// updates, routines, late calls and the frame stages) -> the screenshot when this is the frame asked
// for -> the buffer swap -> sleeping what is left of a real-time frame. Headless runs, screenshots
// and any run given --delta step a fixed delta in every mode, so the same command repeats exactly;
// the others take wall-clock deltas, capped at the display's refresh rate (or --fps) so a loop
// without working vsync doesn't spin. Headless runs open no SDL video or GL.
//
// --record keeps what the pump hands the game each frame; --replay injects it back before the
// pump's frame, with the player's own input off, at the recorded delta, from the recorded profile.
// Both end by printing the state hash, which is the same for every replay of one recording.
#include "app/CommandLine.h"
#include "app/Wiring.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/FinishShot.h"
#include "app/autoplay/HubEventLog.h"
#include "app/replay/RecordReplay.h"
#include "app/replay/StateHash.h"
#include "app/startup/StartupTimings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/CanvasSystem.h"
#include "game/profile/PlayerProfile.h"
#if SH_DEBUG_PANEL
#include "engine/debugpanel/DebugPanel.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the game opens when no --scene is given.
constexpr const char* DefaultScene = "main";
// Where SDL keeps the persistent data path unless --data-dir says otherwise.
constexpr const char* Organisation = "SoulHands";
constexpr const char* ApplicationName = "SoulHands";
// Headless runs without --frames stop here rather than run forever.
constexpr int HeadlessDefaultFrames = 300;

using Engine::Platform::DisplayMode;

DisplayMode ChooseMode(DisplayMode asked) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (asked == DisplayMode::Windowed && driver != nullptr && std::string_view(driver) == "offscreen") {
        return DisplayMode::Offscreen;
    }
    return asked;
}

// The window, its renderer and the pump, torn down in the order GL needs.
struct Display {
    std::unique_ptr<Engine::Platform::Window> Window;
    std::unique_ptr<Engine::Platform::EventPump> Pump;

    ~Display() {
        Engine::Input::Attach(nullptr);
        Engine::UI::CanvasSystem::Get().DestroyRenderer(); // all while the context is current
#if SH_DEBUG_PANEL
        Engine::DebugPanel::Panel::Get().DestroyRenderer();
#endif
        Engine::Render::RenderScene::Get().DestroyRenderer();
        Pump.reset();
        Window.reset();
    }
};

bool OpenDisplay(DisplayMode mode, bool fullscreen, bool gles, glm::ivec2 size, Display& display) {
    if (mode != DisplayMode::Headless) {
        Engine::Platform::WindowSettings settings;
        if (size.x > 0) {
            settings.Width = size.x;
            settings.Height = size.y;
        }
        settings.Mode = mode;
        settings.Fullscreen = fullscreen;
        settings.Gles = gles;
        settings.VSync = mode == DisplayMode::Windowed;
        Engine::Platform::WindowResult created = Engine::Platform::Window::Create(settings);
        if (!created.Created) {
            Engine::Log::Error("soulhands: no window: {}", created.Error);
            return false;
        }
        display.Window = std::move(created.Created);
        std::string error;
        if (!Engine::Render::RenderScene::Get().CreateRenderer(error)) {
            Engine::Log::Error("soulhands: the renderer can't start: {}", error);
            return false;
        }
        Engine::Log::Info("soulhands: {} on {}, {} video", display.Window->GlVersion(),
                          Engine::Render::RenderScene::Get().RendererInfo()->Renderer,
                          display.Window->VideoDriver());
    }
    display.Pump = std::make_unique<Engine::Platform::EventPump>(display.Window.get());
    if (mode == DisplayMode::Headless && size.x > 0) {
        display.Pump->SetSizes(size, size);
    }
    Engine::Input::Attach(display.Pump.get());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const App::ParseResult parsed = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "soulhands: %s\n%s", parsed.Error.c_str(), App::Usage().c_str());
        return 2;
    }
    App::Options options = parsed.Value;
    App::StartupTimings timings(options.Timings);
    const Engine::Platform::LaunchOptions& launch = options.Launch;
    if (options.Help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }
    std::optional<App::InputReplayer> replayer;
    std::optional<App::ReplayDataFolder> replayData;
    if (!options.ReplayFile.empty()) {
        Engine::Result<Engine::Platform::InputRecording> loaded =
            Engine::Platform::LoadInputRecording(options.ReplayFile);
        Engine::Result<App::ReplayDataFolder> folder =
            loaded ? App::ReplayDataFolder::Create(loaded.Value())
                   : Engine::Result<App::ReplayDataFolder>::Failure(loaded.Error());
        if (!folder) {
            std::fprintf(stderr, "soulhands: can't replay %s: %s\n", options.ReplayFile.c_str(),
                         folder.Error().c_str());
            return 2;
        }
        replayer.emplace(std::move(loaded.Value()));
        replayData.emplace(std::move(folder.Value()));
        const Engine::Platform::InputRecording& recording = replayer->Recording();
        options.Seed = recording.Seed;
        options.Scene = recording.Scene;
        options.Launch.Delta = recording.FrameDelta;
        options.Launch.DataDir = replayData->Path();
        if (options.Launch.Frames == 0) {
            options.Launch.Frames = static_cast<int>(recording.Frames);
        }
        // A window of the recorded size, so the touches land where they did: a run on another screen
        // lays out and aims differently.
        if (options.Launch.Width == 0 && !options.Launch.Fullscreen) {
            options.Launch.Width = recording.WindowSize.x;
            options.Launch.Height = recording.WindowSize.y;
        }
    }
    // A recording steps a fixed delta so it can be replayed; a person still plays it in real time.
    if (!options.RecordFile.empty() && launch.FixedFrameDelta() <= 0.0f) {
        options.Launch.Delta = Engine::Platform::LaunchOptions::DefaultFixedDelta;
    }
    if (!options.LogFile.empty() && !Engine::Log::SetFile(options.LogFile)) {
        return 1;
    }
    if (options.Seed) {
        Engine::Random::SetSeed(*options.Seed);
    }
    Engine::Data::AssetDatabase::SetRoot(options.AssetDir.empty() ? std::string(SH_ASSET_ROOT)
                                                                  : options.AssetDir);
    const Engine::Result<std::string> dataPath =
        Engine::Platform::ResolveDataPath(Organisation, ApplicationName, launch.DataDir);
    if (!dataPath) {
        Engine::Log::Error("soulhands: {}", dataPath.Error());
        return 1;
    }
    const std::string sceneName = options.Scene.empty() ? DefaultScene : options.Scene;
    std::optional<App::InputRecorder> recorder;
    if (!options.RecordFile.empty()) {
        // Before the profile loads: the recording keeps the save file the run starts from.
        Engine::Result<App::InputRecorder> begun =
            App::InputRecorder::Begin(options.RecordFile, Engine::Random::Seed(), launch.FixedFrameDelta(),
                                      sceneName, Profile::PlayerProfile::FullPath());
        if (!begun) {
            Engine::Log::Error("soulhands: can't record to {}: {}", options.RecordFile, begun.Error());
            return 1;
        }
        recorder.emplace(std::move(begun.Value()));
    }

    Engine::Platform::ApplyIdentifier(SH_APP_IDENTIFIER);

    App::RegisterTypes();
    Engine::DisposableGroup services; // every service runs until this ends, after the last frame
    App::InstallServices(services);

    const DisplayMode mode = ChooseMode(launch.Mode);
    Display display;
    if (!OpenDisplay(mode, launch.Fullscreen, options.Gles, {launch.Width, launch.Height}, display)) {
        return 1;
    }
    if (replayer) {
        replayer->Attach(*display.Pump, mode == DisplayMode::Headless);
    }
    if (recorder) {
        recorder->SetSizes(*display.Pump);
    }

    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    timings.End(App::StartupTimings::Stage::Assets);
    if (options.DebugPanel) {
#if SH_DEBUG_PANEL
        Engine::DebugPanel::Panel::Get().SetOpen(true);
#else
        Engine::Log::Warning("soulhands: this build has no debug panel; --debug-panel does nothing");
#endif
    }
    // Every stage is some service's step: an empty one means the wiring forgot to install it.
    for (std::size_t i = 0; i < Engine::FrameStageCount; ++i) {
        const auto stage = static_cast<Engine::FrameStage>(i);
        if (!Engine::World::HasFrameHook(stage) && !Engine::FrameStageIsOptional(stage)) {
            Engine::Log::Error("soulhands: nothing is installed in the {} frame stage",
                               Engine::FrameStageName(stage));
        }
    }
    std::optional<App::HubEventLog> hubLog; // before any scene, so it hears events in publishing order
    if (options.Autoplay) {
        hubLog.emplace();
    }
    if (Engine::SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Single) == nullptr) {
        Engine::World::Reset();
        return 1; // the scene manager logged why
    }
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);
    timings.End(App::StartupTimings::Stage::MainScene);
    // The bot lives in the first scene, beside the player it plays for.
    Engine::Weak<App::AutoplayBot> bot;
    if (options.Autoplay) {
        auto* created = Engine::GameObject::Create("Autoplay")->AddComponent<App::AutoplayBot>();
        App::AutoplaySettings settings{options.AutoplayLevels, options.ReportFile};
        settings.Fights = !options.AutoplayLoses;
        settings.Runs = options.AutoplayRuns;
        created->Configure(std::move(settings), display.Pump.get());
        bot.Reset(created);
        if (!options.FinishShot.empty()) {
            created->Owner().AddComponent<App::FinishShot>()->Configure(options.FinishShot);
        }
    }

    const bool headless = mode == DisplayMode::Headless;
    const float fixedDelta = launch.FixedFrameDelta();
    Engine::Platform::FrameClock clock = fixedDelta > 0.0f ? Engine::Platform::FrameClock::Fixed(fixedDelta)
                                                           : Engine::Platform::FrameClock::RealTime();
    // Fixed-delta runs go as fast as they can; real-time frames are capped, and so are recordings
    // and replays in a window, which a person plays or watches.
    const int frameRate =
        Engine::Platform::ChooseFrameRate(launch.Fps, display.Window ? display.Window->RefreshRate() : 0);
    const bool paced = !clock.IsFixed() || (mode == DisplayMode::Windowed && (recorder || replayer));
    Engine::Platform::FramePacer pacer(paced ? frameRate : 0.0);
    if (pacer.Caps()) {
        Engine::Log::Info("soulhands: real-time frames capped at {} per second", frameRate);
    }
    // An autoplay run ends when its bot says so.
    const long frames =
        launch.Frames > 0 ? launch.Frames : (headless && !options.Autoplay ? HeadlessDefaultFrames : 0);
    int exitCode = 0;
    long frame = 1;
    for (;; ++frame) {
        if (replayer) {
            replayer->Inject(frame, *display.Pump);
        }
        if (headless) {
            display.Pump->BeginFrame(); // no SDL here: nothing to poll
        } else {
            display.Pump->Poll();
        }
        if (recorder) {
            recorder->Capture(frame, *display.Pump);
        }
        if (display.Pump->EscapePressed()) {
            Engine::Input::PauseRequested().Publish();
        }
        if (Engine::Application::QuitRequested()) {
            --frame; // not stepped
            break;   // the window closed: the pump published the pause already
        }
        Engine::World::Step(clock.Tick());
        const bool last = frames > 0 && frame >= frames;
        if (last && launch.WantsScreenshot()) {
            const Engine::Result<void> saved =
                Engine::Render::RenderScene::Get().SaveScreenshot(launch.ScreenshotPath);
            if (!saved) {
                Engine::Log::Error("soulhands: screenshot not written: {}", saved.Error());
                exitCode = 1;
            } else {
                Engine::Log::Info("soulhands: wrote frame {} to {}", frame, launch.ScreenshotPath);
            }
        }
        if (display.Window) {
            display.Window->SwapBuffers();
        }
        if (frame == 1) {
            timings.End(App::StartupTimings::Stage::FirstFrame);
            timings.Print(stdout);
        }
        if (last || Engine::Application::QuitRequested()) {
            break;
        }
        pacer.Wait();
    }
    Engine::Log::Info("soulhands: ran {} frames of '{}', {:.2f} s of game time, {} live objects",
                      Engine::Time::FrameCount(), sceneName, Engine::Time::GameTime(),
                      Engine::Object::LiveCount());
    // Closing is a pause followed by quitting: listeners (the profile) save on the pause. A window
    // closed by the player has published it already.
    if (!display.Pump->IsPaused()) {
        Engine::Application::PauseChanged().Publish(true);
    }
    if (const App::AutoplayBot* b = bot.Get(); b != nullptr && b->ExitCode() != 0) {
        exitCode = b->ExitCode();
    }
    if (recorder || replayer) {
        std::printf("%s\n", App::StateHashLine(App::GameStateHash()).c_str());
        std::fflush(stdout);
    }
    if (recorder) {
        if (const Engine::Result<void> written = recorder->Finish(frame); !written) {
            Engine::Log::Error("soulhands: the recording {} {}", recorder->Path(), written.Error());
            exitCode = 1;
        } else {
            Engine::Log::Info("soulhands: recorded {} inputs over {} frames to {}",
                              recorder->Recording().Inputs.size(), frame, recorder->Path());
        }
    }
    Engine::World::Reset();
    return exitCode;
}
