#pragma once
// The process-wide audio scene behind the audio components: it owns the one AudioSystem, makes its
// clips from the clip assets the data names, and runs the system once per frame.
//
// Install() once from the app's wiring; the frame hook and the pause subscription last as long as
// the lifetime it was given (a world reset destroys the components, whose own destruction releases
// their sources). The hook runs in FrameStage::Audio: it moves every live AudioSource to its object's
// position, takes the listener pose from the current AudioListener and advances the system by the frame's
// game time. While the application is paused (Application::PauseChanged) every playing source is paused and
// resumed afterwards.
//
// No device (asked for, none found, or ALSOFT_DRIVERS=null): everything still works and sources
// report playing for their clip's length in game time.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Result.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <string>

namespace Engine {
class AudioSource;
class AudioListener;
} // namespace Engine

namespace Engine::Audio {

class ClipAsset;

struct AudioSceneSettings {
    // False for headless runs: the system never touches an output device.
    bool OpenDevice = true;
    int MaxSources = 256;
    int MaxVoices = 32;
};

class AudioScene {
public:
    // Creates the system on first use (or remakes it when the device choice changed and no source
    // is in use) and adds the frame hook and the pause subscription to `lifetime`.
    static void Install(DisposableGroup& lifetime, const AudioSceneSettings& settings = {});
    // Closes the system; clips and sources of the old one go invalid. The hook stays with its owner
    // and runs on nothing until a system is made again.
    static void Shutdown();
    // The frame hook runs and a system is open.
    static bool IsInstalled();
    // True when the process runs without SDL video (the app's headless mode): no device wanted.
    static bool RunsHeadless();

    // The system; a silent one is made if nothing installed it yet.
    static AudioSystem& System();
    // Counts systems made so far: a clip handle kept from an earlier system is not valid any more.
    static std::uint32_t Generation();

    // The system's clip named as the asset (its file name without the ending), made from the
    // asset's samples if the system has none of that name yet.
    static Result<ClipHandle> Clip(const ClipAsset& asset);

    // One frame, as run by the hook.
    static void Update(float deltaTime);

    // What the pause stream drives; exposed for loops that pause without it.
    static void SetApplicationPaused(bool paused);
    static bool ApplicationPaused();

private:
    friend class Engine::AudioSource;
    friend class Engine::AudioListener;
    static void Register(AudioSource& source);
    static void Unregister(AudioSource& source);
    static void SetListener(AudioListener* listener);
    static void ClearListener(const AudioListener& listener);
};

} // namespace Engine::Audio
