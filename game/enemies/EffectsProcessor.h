#pragma once
// The timed element effects lying on one enemy: added, refreshed (only the duration can grow),
// counted down, dealing their damage over time to the target, removed. The owner hears of every
// change through the streams and knows nothing of the list itself; the processor knows nothing of
// how elements meet.
//
// Orders that show outside: removals by expiry and RemoveAllEffects notify the last-added effect
// first; the damage walk damages in order of addition. Subscribers may call back in (remove
// other effects, apply new ones) and may even destroy the owner: every walk re-reads the list
// after each notification and stops at once when the processor is gone.
#include "engine/core/Stream.h"
#include "game/data/ElementEffect.h"
#include "game/data/IDamagable.h"

#include <span>
#include <vector>

namespace Enemies {

class EffectsProcessor {
public:
    // Effects count down and publish, but deal no damage.
    EffectsProcessor();
    // Damage over time goes to `target`, which must outlive the processor.
    explicit EffectsProcessor(Data::IDamagable& target);
    ~EffectsProcessor();
    EffectsProcessor(const EffectsProcessor&) = delete;
    EffectsProcessor& operator=(const EffectsProcessor&) = delete;

    // An effect of an element not yet present.
    Engine::Stream<Data::ElementEffect> EffectAdded;
    // An effect of an element already present was refreshed; carries the refreshed record.
    Engine::Stream<Data::ElementEffect> EffectUpdated;
    // An effect left the list (expired or removed).
    Engine::Stream<Data::ElementEffect> EffectRemoved;
    // True while at least one immobilising effect is in the list.
    Engine::ValueStream<bool> ImmobilizationState{false};

    void ApplyEffect(const Data::ElementEffect& effect);
    // Durations first (from the back), then, with a target, the damage (from the front).
    void ProcessEffects(float deltaTime);
    bool HasEffect(Data::ElementType powerType) const;
    void RemoveEffectOfElement(Data::ElementType type);
    void RemoveAllEffects();

    // In order of addition; valid until the next change.
    std::span<const Data::ElementEffect> Effects() const { return _effects; }

private:
    // One walk in progress; the destructor marks every open walk so none touches the freed list.
    struct Walk {
        explicit Walk(EffectsProcessor& p) : Outer(p._walks) { p._walks = this; }
        Walk* Outer;
        bool Gone = false;
    };
    struct WalkScope;

    void RemoveAt(std::size_t index);
    void NotifyRemoved(const Data::ElementEffect& removed);

    std::vector<Data::ElementEffect> _effects;
    bool _hasTarget = false;
    Data::IDamagable* _target = nullptr;
    int _immobilizingEffects = 0;
    Walk* _walks = nullptr;
};

} // namespace Enemies
