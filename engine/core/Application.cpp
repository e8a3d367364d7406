/*
 * Holds two sets of process-wide state, each in a function-local static built on first use, so
 * callers need no set-up order. The first backs the application's streams, paths and quit flag,
 * which is only a flag that other code must poll. The second keeps start-up hooks in one list per
 * stage, which Run sorts and calls.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <vector>

namespace Engine::Application {
namespace {

struct State {
    Stream<bool> Focus;
    Stream<bool> Pause;
    std::string DataPath = ".";
    std::string Id = "com.soulhands.game";
    bool Quit = false;
};

State& S() {
    static State s;
    return s;
}

} // namespace

Stream<bool>& FocusChanged() {
    return S().Focus;
}
Stream<bool>& PauseChanged() {
    return S().Pause;
}
const std::string& PersistentDataPath() {
    return S().DataPath;
}
void SetPersistentDataPath(std::string path) {
    S().DataPath = std::move(path);
}
const std::string& Identifier() {
    return S().Id;
}
void SetIdentifier(std::string identifier) {
    S().Id = std::move(identifier);
}
void RequestQuit() {
    S().Quit = true;
}
bool QuitRequested() {
    return S().Quit;
}
void ResetQuit() {
    S().Quit = false;
}

} // namespace Engine::Application

namespace Engine::Startup {
namespace {

struct Entry {
    std::string Name;
    std::function<void()> Fn;
    int Order;
    int Sequence;
};

struct Stages {
    std::vector<Entry> Before;
    std::vector<Entry> After;
    bool BeforeRan = false;
    bool AfterRan = false;
    int Sequence = 0;
};

Stages& S() {
    static Stages s;
    return s;
}

} // namespace

// A hook added after its stage has run is stored but not called until ResetRun and another Run.
void Add(When when, std::string name, std::function<void()> hook, int order) {
    auto& list = when == When::BeforeFirstScene ? S().Before : S().After;
    list.push_back({std::move(name), std::move(hook), order, S().Sequence++});
}

void Run(When when) {
    bool& ran = when == When::BeforeFirstScene ? S().BeforeRan : S().AfterRan;
    if (ran) {
        return;
    }
    // Set before the hooks run, so a hook that calls Run for its own stage returns at once instead
    // of recursing.
    ran = true;
    // Works on a copy, so a hook may call Add without disturbing this loop.
    auto list = when == When::BeforeFirstScene ? S().Before : S().After;
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        // Orders 5, 0, 0 registered in that sequence run as second, third, first.
        return a.Order != b.Order ? a.Order < b.Order : a.Sequence < b.Sequence;
    });
    for (auto& entry : list) {
        entry.Fn();
    }
}

bool HasRun(When when) {
    return when == When::BeforeFirstScene ? S().BeforeRan : S().AfterRan;
}

void ResetRun() {
    S().BeforeRan = false;
    S().AfterRan = false;
}

} // namespace Engine::Startup
