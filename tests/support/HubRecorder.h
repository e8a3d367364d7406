#pragma once
// Records every hub event published while it lives, by name, in publishing order.
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace TestHarness {

class HubRecorder {
public:
    HubRecorder();
    const std::vector<std::string>& Events() const { return _events; }
    int Count(const std::string& name) const;
    void Clear() { _events.clear(); }

private:
    std::vector<std::string> _events;
    Engine::DisposableGroup _subscriptions;
};

} // namespace TestHarness
