#include "engine/core/Phases.h"

#include <array>
#include <deque>

namespace Engine {
namespace {

// A deque: a routine may start another while it runs, and the running one must not move.
using RoutineList = std::deque<std::function<void()>>;

std::array<RoutineList, 3>& Routines() {
    static std::array<RoutineList, 3> lists;
    return lists;
}

RoutineList& ListOf(Phase phase) {
    return Routines()[static_cast<std::size_t>(phase)];
}

} // namespace

namespace MainThreadDispatcher {

void StartEndless(Phase phase, std::function<void()> routine) {
    ListOf(phase).push_back(std::move(routine));
}

void Run(Phase phase) {
    RoutineList& list = ListOf(phase);
    // Routines started during the phase first run in the next one.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        list[i]();
    }
}

int RoutineCount(Phase phase) {
    return static_cast<int>(ListOf(phase).size());
}

void Reset() {
    for (auto& list : Routines()) {
        list.clear();
    }
}

} // namespace MainThreadDispatcher

} // namespace Engine
