/*
 * Drives four lists of elements from the engine's main loop. Init hooks three endless routines to
 * engine phases; each takes the engine's delta, scales it by TimeScale and runs its list, with
 * update and second update sharing one routine. Start and Stop calls go to the matching list and
 * mark the element, and the marks tell a dying element to pull itself out through Forget.
 */
#include "game/core/UpdateSystem.h"

#include "engine/core/Phases.h"
#include "engine/core/Time.h"
#include "game/core/PassList.h"
#include "game/core/TickUpdateSystem.h"

namespace UpdateSys {
namespace {

constexpr unsigned UpdateBit = 1u << 0;
constexpr unsigned SecondBit = 1u << 1;
constexpr unsigned FixedBit = 1u << 2;
constexpr unsigned LateBit = 1u << 3;

struct State {
    detail::PassList<IUpdatable> Update;
    detail::PassList<ISecondUpdatable> Second;
    detail::PassList<IFixedUpdatable> Fixed;
    detail::PassList<ILateUpdatable> Late;
    bool Initialized = false;
    Engine::DisposableGroup Routines; // the three dispatcher routines, ended by Reset
};

// Built on the first call, so an element registering during static initialisation still finds the
// lists constructed.
State& S() {
    static State s;
    return s;
}

constexpr std::string_view UpdatePrefix = "[Update] Unhandled ex:: ";
constexpr std::string_view FixedPrefix = "[FixedUpdate] Unhandled ex:: ";
constexpr std::string_view LatePrefix = "[LateUpdate] Unhandled ex:: ";

} // namespace

// Runs after the derived parts are gone, so the element is identified by its base address alone.
// One that never registered still has 0 here and skips both Forget calls.
IAnyUpdatable::~IAnyUpdatable() {
    if (_registrations != 0) {
        UpdateSystem::Forget(this);
        TickUpdateSystem::Forget(this);
    }
}

void UpdateSystem::StartUpdate(IUpdatable* e) {
    S().Update.Start(e, e);
    e->_registrations |= UpdateBit;
}
void UpdateSystem::StopUpdate(IUpdatable* e) {
    S().Update.Stop(e, e);
    // Stop sets the bit too: a buffered stop also holds the pointer, so the destructor has to
    // clear it out.
    e->_registrations |= UpdateBit;
}
void UpdateSystem::StartSecondUpdate(ISecondUpdatable* e) {
    S().Second.Start(e, e);
    e->_registrations |= SecondBit;
}
void UpdateSystem::StopSecondUpdate(ISecondUpdatable* e) {
    S().Second.Stop(e, e);
    e->_registrations |= SecondBit;
}
void UpdateSystem::StartFixedUpdate(IFixedUpdatable* e) {
    S().Fixed.Start(e, e);
    e->_registrations |= FixedBit;
}
void UpdateSystem::StopFixedUpdate(IFixedUpdatable* e) {
    S().Fixed.Stop(e, e);
    e->_registrations |= FixedBit;
}
void UpdateSystem::StartLateUpdate(ILateUpdatable* e) {
    S().Late.Start(e, e);
    e->_registrations |= LateBit;
}
void UpdateSystem::StopLateUpdate(ILateUpdatable* e) {
    S().Late.Stop(e, e);
    e->_registrations |= LateBit;
}

void UpdateSystem::RunFrame(float frameDelta) {
    // Computed once, so both passes get the same delta even if an element changes TimeScale: 0.02
    // at scale 0.5 gives 0.01.
    const float dt = frameDelta * TimeScale;
    // Advanced before the passes, so elements read a total that includes the current frame.
    TimeTotal += dt;
    S().Update.Run(UpdatePrefix, [dt](IUpdatable* e) { e->OnSystemUpdate(dt); });
    S().Second.Run(UpdatePrefix, [dt](ISecondUpdatable* e) { e->OnSystemSecondUpdate(dt); });
}

void UpdateSystem::RunFixed(float fixedDelta) {
    const float dt = fixedDelta * TimeScale;
    S().Fixed.Run(FixedPrefix, [dt](IFixedUpdatable* e) { e->OnSystemFixedUpdate(dt); });
}

void UpdateSystem::RunLate(float frameDelta) {
    const float dt = frameDelta * TimeScale;
    S().Late.Run(LatePrefix, [dt](ILateUpdatable* e) { e->OnSystemLateUpdate(dt); });
}

void UpdateSystem::Init() {
    if (S().Initialized) {
        return;
    }
    // Set before the routines start, so a nested call returns at the guard instead of starting a
    // second set.
    S().Initialized = true;
    using Engine::MainThreadDispatcher::StartEndless;
    Engine::DisposableGroup& routines = S().Routines;
    routines.Own(StartEndless(Engine::Phase::Update, [] { RunFrame(Engine::Time::DeltaTime()); }));
    routines.Own(StartEndless(Engine::Phase::FixedStep, [] { RunFixed(Engine::Time::FixedDeltaTime()); }));
    routines.Own(StartEndless(Engine::Phase::Late, [] { RunLate(Engine::Time::DeltaTime()); }));
}

bool UpdateSystem::IsInitialized() {
    return S().Initialized;
}

int UpdateSystem::UpdateCount() {
    return static_cast<int>(S().Update.Members.Count());
}
int UpdateSystem::SecondUpdateCount() {
    return static_cast<int>(S().Second.Members.Count());
}
int UpdateSystem::FixedUpdateCount() {
    return static_cast<int>(S().Fixed.Members.Count());
}
int UpdateSystem::LateUpdateCount() {
    return static_cast<int>(S().Late.Members.Count());
}

// Elements keep their registration bits, so one destroyed later still calls Forget on the emptied
// lists. Tick registrations are not touched here.
void UpdateSystem::Reset() {
    S().Update.Clear();
    S().Second.Clear();
    S().Fixed.Clear();
    S().Late.Clear();
    S().Routines.Clear();
    S().Initialized = false;
    TimeScale = 1.0f;
    TimeTotal = 0.0f;
}

void UpdateSystem::Forget(IAnyUpdatable* e) {
    S().Update.Forget(e);
    S().Second.Forget(e);
    S().Fixed.Forget(e);
    S().Late.Forget(e);
}

} // namespace UpdateSys
