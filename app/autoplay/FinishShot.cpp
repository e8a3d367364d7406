/*
 * Switches scene drawing off when configured, then waits for the finish event to switch it on
 * again and start a routine that saves one screenshot to the configured path.
 */
#include "app/autoplay/FinishShot.h"

#include "engine/core/Log.h"
#include "engine/render/RenderScene.h"
#include "game/core/Hub.h"

namespace App {

void FinishShot::Configure(std::string path) {
    _path = std::move(path);
    Engine::Render::RenderScene::Get().SetDrawing(false);
}

void FinishShot::Awake() {
    Own(Data::Hub::FinishAnimationStarted.Subscribe([this] {
        // A repeated event starts no second routine while one waits or after a picture is saved. A
        // failed save clears only _pending, so a later finish tries again.
        if (!_written && !_pending) {
            _pending = true;
            Engine::Render::RenderScene::Get().SetDrawing(true);
            StartRoutine(TakeShot());
        }
    }));
}

Engine::Routine FinishShot::TakeShot() {
    co_await Engine::WaitForSeconds(Delay);
    co_await Engine::WaitForEndOfFrame(); // the frame is drawn by then
    _pending = false;
    const Engine::Result<void> saved = Engine::Render::RenderScene::Get().SaveScreenshot(_path);
    if (!saved) {
        Engine::Log::Error("autoplay: finish picture not written: {}", saved.Error());
        co_return;
    }
    _written = true;
    Engine::Log::Info("autoplay: wrote the finish to {}", _path);
}

} // namespace App
