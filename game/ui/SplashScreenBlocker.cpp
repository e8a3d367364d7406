/*
 * Takes an input block when enabled and polls a replaceable splash query on each update. Once the
 * query reports the end, a countdown runs and the object deactivates itself, which releases the
 * block through OnDisable.
 */
#include "game/ui/SplashScreenBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/core/UpdateSystemExt.h"

namespace UI {

namespace {
bool NoSplash() {
    return true;
}
bool (*g_splashFinished)() = &NoSplash;
} // namespace

void SplashScreenBlocker::SetSplashFinishedQuery(bool (*query)()) {
    // Null restores the default, so the pointer can be called without a check.
    g_splashFinished = query != nullptr ? query : &NoSplash;
}

bool SplashScreenBlocker::SplashFinished() {
    return g_splashFinished();
}

void SplashScreenBlocker::OnEnable() {
    // The flag pairs each block taken with one release.
    if (!_blocking) {
        Engine::UI::EventSystem::AddInputBlock();
        _blocking = true;
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void SplashScreenBlocker::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    if (_blocking) {
        Engine::UI::EventSystem::RemoveInputBlock();
        _blocking = false;
    }
}

void SplashScreenBlocker::OnSystemUpdate(float deltaTime) {
    if (!_delayBeforeHiding) {
        if (SplashFinished()) {
            _delayBeforeHiding = true;
            _delayTimer = _delayBeforeDisable;
        }
        return;
    }
    // The update that saw the splash end doesn't count: 0.1 s with 0.04 s frames ends on the third
    // update after it.
    _delayTimer -= deltaTime;
    if (_delayTimer <= 0.0f) {
        Owner().SetActive(false);
    }
}

} // namespace UI
