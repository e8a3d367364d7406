#include "engine/core/Phases.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace Engine {
namespace {

struct RoutineSlot : detail::SlotBase {
    std::function<void()> Fn;
};

using RoutineList = std::vector<std::shared_ptr<RoutineSlot>>;

std::array<RoutineList, 3>& Lists() {
    static std::array<RoutineList, 3> lists;
    return lists;
}

RoutineList& ListOf(Phase phase) {
    return Lists()[static_cast<std::size_t>(phase)];
}

} // namespace

namespace MainThreadDispatcher {

Subscription StartEndless(Phase phase, std::function<void()> routine) {
    auto slot = std::make_shared<RoutineSlot>();
    slot->Fn = std::move(routine);
    ListOf(phase).push_back(slot);
    return Subscription(slot);
}

void Run(Phase phase) {
    RoutineList& list = ListOf(phase);
    // Phases don't nest, so ended routines can be swept here; the sweep keeps the capacity.
    std::erase_if(list, [](const std::shared_ptr<RoutineSlot>& slot) { return !slot->Active; });
    const std::size_t count = list.size(); // started during the phase: first run in the next one
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: a routine that starts another may grow the list under us.
        const std::shared_ptr<RoutineSlot> slot = list[i];
        if (slot->Active) {
            slot->Fn();
        }
    }
}

int RoutineCount(Phase phase) {
    const RoutineList& list = ListOf(phase);
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const std::shared_ptr<RoutineSlot>& s) { return s->Active; }));
}

} // namespace MainThreadDispatcher

} // namespace Engine
