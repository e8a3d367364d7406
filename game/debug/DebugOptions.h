#pragma once
// The testers' options. Each entry acts only through the profile, the hub and the enemies of the
// current control point; nothing else in the game knows they exist. The entries describe
// themselves (Actions(), Numbers()) so a panel can list them without knowing this type.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Debug {

class DebugOptions {
public:
    static constexpr std::string_view CurrencyCategory = "Currency";
    static constexpr std::string_view LevelsCategory = "Levels";
    static constexpr std::string_view GameplayCategory = "Gameplay";
    // Return never goes above this level index.
    static constexpr std::int32_t ReturnHighestIndex = 19;
    static constexpr std::int64_t CurrencyStep = 1000;

    // The instance the panel shows.
    static DebugOptions& Current();

    // One-based number of the level LoadLevel jumps to.
    std::uint32_t LevelToLoad() const { return _levelToLoad; }
    // Raises PropertyChanged("LevelToLoad") when the value changes.
    void SetLevelToLoad(std::uint32_t value);

    // SoftCurrency += 1000 (saturating), then ForceRefreshSoftCurrency.
    void Add1000();
    // SoftCurrency -= 1000 (the profile keeps 0 for less), then ForceRefreshSoftCurrency.
    void Remove1000();
    // LevelProgressChanged 1, then PlayerFinished: a started level is won.
    void Complete();
    // EnemyAttack: a started level is lost.
    void Fail();
    // Back one level from the furthest reached (0..ReturnHighestIndex), then RequestLobbyTransition.
    void Return();
    // Level LevelToLoad (index LevelToLoad - 1, 0 for less), then RequestLobbyTransition.
    void LoadLevel();
    // Every enemy of the level's current control point takes damage equal to its current health,
    // of element Other (the dead ignore it). Nothing without a level. Returns how many it killed.
    int Kill();

    // Change notification for the panel: (sender, property name). Adding and removing are safe
    // from any thread and from inside a handler; a raise calls the handlers listed when it began.
    using PropertyChangedHandler = std::function<void(const DebugOptions& sender, std::string_view property)>;
    using HandlerId = std::uint64_t;
    HandlerId AddPropertyChanged(PropertyChangedHandler handler);
    void RemovePropertyChanged(HandlerId id);
    // Raises PropertyChanged if anyone listens.
    void OnPropertyChanged(std::string_view propertyName);

    // A button: its category, its name, the text it shows and what it does.
    struct ActionEntry {
        std::string_view Category;
        std::string_view Name;
        std::string_view ShownAs;
        void (*Invoke)(DebugOptions& options);
    };
    // An editable whole number with its range.
    struct NumberEntry {
        std::string_view Category;
        std::string_view Name;
        std::string_view ShownAs;
        double Min;
        double Max;
        double (*Get)(const DebugOptions& options);
        void (*Set)(DebugOptions& options, double value);
    };
    // In the order the panel shows them.
    static std::span<const ActionEntry> Actions();
    static std::span<const NumberEntry> Numbers();

private:
    struct Listener {
        HandlerId Id;
        PropertyChangedHandler Handler;
    };
    using ListenerList = std::vector<Listener>;

    static void JumpTo(std::int64_t levelIndex);

    std::uint32_t _levelToLoad = 1;
    std::atomic<std::shared_ptr<const ListenerList>> _listeners;
    std::atomic<HandlerId> _nextHandlerId{1};
};

} // namespace Debug
