/*
 * Subscribes one logging handler to each listed hub stream on construction and keeps the
 * subscriptions in a group the object owns. Each line carries the frame count, so events published
 * within one frame can be told from those spread over several.
 */
#include "app/autoplay/HubEventLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Hub.h"

namespace App {

HubEventLog::HubEventLog() {
    using Data::Hub;
    // `name` is captured by value because the handlers outlive this constructor; the pointer stays
    // good since every name passed is a string literal.
    auto log = [this](auto& stream, const char* name) {
        stream
            .Subscribe([name] {
                Engine::Log::Info("autoplay: hub {} (frame {})", name, Engine::Time::FrameCount());
            })
            .AddTo(_subscriptions);
    };
    log(Hub::GenerateLevel, "GenerateLevel");
    log(Hub::LevelGenerationCompleted, "LevelGenerationCompleted");
    log(Hub::LevelStarted, "LevelStarted");
    log(Hub::LevelProgressChanged, "LevelProgressChanged");
    log(Hub::EnemyDied, "EnemyDied");
    log(Hub::EnemyAttack, "EnemyAttack");
    log(Hub::PlayerFinished, "PlayerFinished");
    log(Hub::LevelComplete, "LevelComplete");
    log(Hub::LevelFailed, "LevelFailed");
    log(Hub::PlayFinishAnimation, "PlayFinishAnimation");
    log(Hub::FinishAnimationStarted, "FinishAnimationStarted");
    log(Hub::WinSceenShown, "WinSceenShown");
    log(Hub::RequestLobbyTransition, "RequestLobbyTransition");
    log(Hub::LoadLevel, "LoadLevel");
}

} // namespace App
