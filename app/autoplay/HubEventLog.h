#pragma once
// Logs the level flow's hub events ("autoplay: hub LevelStarted") in the order they are published:
// made before the first scene loads, it is the first subscriber of each, so an event published
// from inside another's delivery is logged after it. End-to-end checks read the order from the log.
#include "engine/core/Subscription.h"

namespace App {

class HubEventLog {
public:
    HubEventLog();

private:
    Engine::DisposableGroup _subscriptions;
};

} // namespace App
