/*
 * Turns tester commands into profile writes, hub messages and damage to enemies, and offers them
 * as two constant tables that a panel can walk. A button press goes from a table row through a
 * plain function pointer to a method; an edited number goes through its row's setter, which clamps
 * it first. Commands that change the profile write it before publishing, so whoever hears the
 * message reads the new values. Property listeners live in an immutable list behind an atomic
 * pointer, replaced whole on each change.
 */
#include "game/debug/DebugOptions.h"

#include "engine/core/Scene.h"
#include "game/core/Hub.h"
#include "game/data/ElementType.h"
#include "game/enemies/Enemy.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Debug {

namespace {

using Profile::PlayerProfile;

// The lambdas capture nothing, so they convert to plain function pointers and the table can be a
// compile-time constant. The row order is the order Actions() reports.
constexpr DebugOptions::ActionEntry ActionTable[] = {
    {DebugOptions::CurrencyCategory, "Add1000", "+1000", [](DebugOptions& o) { o.Add1000(); }},
    {DebugOptions::CurrencyCategory, "Remove1000", "-1000", [](DebugOptions& o) { o.Remove1000(); }},
    {DebugOptions::LevelsCategory, "Complete", "Complete", [](DebugOptions& o) { o.Complete(); }},
    {DebugOptions::LevelsCategory, "Fail", "Fail", [](DebugOptions& o) { o.Fail(); }},
    {DebugOptions::LevelsCategory, "Return", "Return", [](DebugOptions& o) { o.Return(); }},
    {DebugOptions::LevelsCategory, "LoadLevel", "LoadLevel", [](DebugOptions& o) { o.LoadLevel(); }},
    {DebugOptions::GameplayCategory, "Kill", "Kill", [](DebugOptions& o) { o.Kill(); }},
};

constexpr DebugOptions::NumberEntry NumberTable[] = {
    {DebugOptions::LevelsCategory, "LevelToLoad", "LevelToLoad", 0.0,
     static_cast<double>(std::numeric_limits<std::uint32_t>::max()),
     [](const DebugOptions& o) { return static_cast<double>(o.LevelToLoad()); },
     [](DebugOptions& o, double v) {
         // A panel field may hand over anything; keep what fits the property.
         const double clamped =
             std::isnan(v)
                 ? 0.0
                 : std::clamp(v, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
         // Converting a double outside the target range is undefined, so the clamp has to come
         // first. The cast then drops the fraction: 2.9 becomes 2, and -5 becomes 0.
         o.SetLevelToLoad(static_cast<std::uint32_t>(clamped));
     }},
};

} // namespace

DebugOptions& DebugOptions::Current() {
    // Built on the first call and shared by every later one; the language makes this
    // initialisation happen once even with several threads.
    static DebugOptions current;
    return current;
}

std::span<const DebugOptions::ActionEntry> DebugOptions::Actions() {
    return ActionTable;
}

std::span<const DebugOptions::NumberEntry> DebugOptions::Numbers() {
    return NumberTable;
}

void DebugOptions::SetLevelToLoad(std::uint32_t value) {
    // An unchanged value raises nothing, so a handler that writes the same number back does not
    // start an endless round of notifications.
    if (_levelToLoad == value) {
        return;
    }
    _levelToLoad = value;
    OnPropertyChanged("LevelToLoad");
}

void DebugOptions::Add1000() {
    const std::int64_t coins = PlayerProfile::SoftCurrency();
    // Saturate rather than overflow a signed count.
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() - CurrencyStep;
    // The limit is the largest balance that can still take a full step. Comparing before adding
    // keeps the sum in range: a balance of 500 becomes 1500, one above the limit becomes the
    // maximum.
    PlayerProfile::SetSoftCurrency(coins > limit ? std::numeric_limits<std::int64_t>::max()
                                                 : coins + CurrencyStep);
    Data::Hub::ForceRefreshSoftCurrency.Publish();
}

void DebugOptions::Remove1000() {
    // The stored balance is never below 0, so this can't overflow; the profile keeps 0 for less.
    PlayerProfile::SetSoftCurrency(PlayerProfile::SoftCurrency() - CurrencyStep);
    Data::Hub::ForceRefreshSoftCurrency.Publish();
}

void DebugOptions::Complete() {
    Data::Hub::LevelProgressChanged.Publish(1.0f);
    Data::Hub::PlayerFinished.Publish();
}

void DebugOptions::Fail() {
    Data::Hub::EnemyAttack.Publish();
}

void DebugOptions::JumpTo(std::int64_t levelIndex) {
    // The cap is applied in 64 bits, before narrowing: an index of 4294967294 becomes 2147483647
    // instead of wrapping to a negative number.
    const auto index = static_cast<std::int32_t>(
        std::min<std::int64_t>(levelIndex, std::numeric_limits<std::int32_t>::max()));
    // All three indices are set before the transition is requested, so a subscriber that reads the
    // profile at once finds them in agreement.
    PlayerProfile::SetMaxActualLevelIndex(index);
    PlayerProfile::SetActualLevelIndex(index);
    PlayerProfile::SetVisualLevelIndex(index);
    Data::Hub::RequestLobbyTransition.Publish();
}

void DebugOptions::Return() {
    // The clamp works after the step back: a furthest index of 25 gives 24 and then 19, while 0
    // gives -1 and then 0.
    JumpTo(std::clamp(PlayerProfile::MaxActualLevelIndex() - 1, 0, ReturnHighestIndex));
}

void DebugOptions::LoadLevel() {
    // Widened before the subtraction, because in unsigned arithmetic a level of 0 would wrap to
    // 4294967295 instead of giving -1.
    JumpTo(static_cast<std::int64_t>(_levelToLoad) - 1);
}

int DebugOptions::Kill() {
    const Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    const Levels::ControlPoint* point = manager != nullptr ? manager->CurrentControlPoint() : nullptr;
    if (point == nullptr) {
        return 0;
    }
    int killed = 0;
    for (const Engine::Weak<Enemies::Enemy>& weak : point->AllEnemies()) {
        Enemies::Enemy* enemy = weak.Get();
        // Enemies that are gone or already dead are passed over, so they do not add to the count.
        if (enemy == nullptr || !enemy->IsAlive()) {
            continue;
        }
        enemy->TakeDamage(enemy->CurrentHealth(), Data::ElementType::Other);
        killed += enemy->IsAlive() ? 0 : 1;
    }
    return killed;
}

DebugOptions::HandlerId DebugOptions::AddPropertyChanged(PropertyChangedHandler handler) {
    const HandlerId id = _nextHandlerId.fetch_add(1);
    std::shared_ptr<const ListenerList> current = _listeners.load();
    std::shared_ptr<const ListenerList> next;
    // Copy, change, swap: a failed exchange reloads the current list, and the loop rebuilds from
    // it, so another thread's change is not lost. The handler is copied rather than moved because
    // a retry needs it again.
    do {
        auto list = current ? std::make_shared<ListenerList>(*current) : std::make_shared<ListenerList>();
        list->push_back({id, handler});
        next = std::move(list);
    } while (!_listeners.compare_exchange_weak(current, next));
    return id;
}

void DebugOptions::RemovePropertyChanged(HandlerId id) {
    std::shared_ptr<const ListenerList> current = _listeners.load();
    std::shared_ptr<const ListenerList> next;
    do {
        if (!current) {
            return;
        }
        auto list = std::make_shared<ListenerList>(*current);
        std::erase_if(*list, [id](const Listener& l) { return l.Id == id; });
        if (list->size() == current->size()) {
            return; // not listed
        }
        // An emptied list is stored as null, the same state as before the first listener, which
        // lets a raise stop at its null check.
        if (list->empty()) {
            next.reset();
        } else {
            next = std::move(list);
        }
    } while (!_listeners.compare_exchange_weak(current, next));
}

void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    // The snapshot keeps its handlers alive even if they are removed while it runs.
    const std::shared_ptr<const ListenerList> listeners = _listeners.load();
    if (!listeners) {
        return;
    }
    for (const Listener& listener : *listeners) {
        listener.Handler(*this, propertyName);
    }
}

} // namespace Debug
