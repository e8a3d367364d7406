/*
 * Keeps a list with one timed effect per element and turns its changes into stream notifications
 * and damage. Additions and removals change the list first and publish afterwards, so subscribers
 * see the finished state. Since a subscriber or the damaged target may change the list or destroy
 * the processor, the walks register themselves in a chain of stack records. The destructor flags
 * those records, and each walk checks its own after calling out, before it touches a member again.
 */
#include "game/enemies/EffectsProcessor.h"

#include <algorithm>

namespace Enemies {

namespace {
// One effect per element at most, so the list never outgrows this and never allocates in play.
constexpr std::size_t ElementCount = 8;
} // namespace

// Links a record on the stack into the processor's chain and unlinks it on leaving. Scopes nest,
// so restoring the outer record is enough. Once the processor is gone its reference dangles, and
// only the record itself may be read.
struct EffectsProcessor::WalkScope {
    explicit WalkScope(EffectsProcessor& p) : Processor(p), Mark(p) {}
    ~WalkScope() {
        if (!Mark.Gone) {
            Processor._walks = Mark.Outer;
        }
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    bool Gone() const { return Mark.Gone; }

    EffectsProcessor& Processor;
    Walk Mark;
};

EffectsProcessor::EffectsProcessor() {
    _effects.reserve(ElementCount);
}

EffectsProcessor::EffectsProcessor(Data::IDamagable& target) : _hasTarget(true), _target(&target) {
    _effects.reserve(ElementCount);
}

EffectsProcessor::~EffectsProcessor() {
    for (Walk* w = _walks; w != nullptr; w = w->Outer) {
        w->Gone = true;
    }
}

void EffectsProcessor::ApplyEffect(const Data::ElementEffect& effect) {
    for (Data::ElementEffect& stored : _effects) {
        if (stored.Element == effect.Element) {
            // Only the duration can grow; the stored damage and hold stay.
            stored.Duration = std::max(stored.Duration, effect.Duration);
            // A copy is published, since a subscriber may remove the entry or make the list move.
            const Data::ElementEffect refreshed = stored;
            EffectUpdated.Publish(refreshed);
            return;
        }
    }
    _effects.push_back(effect);
    // Opened before the first notification: if the immobilisation change destroys the processor,
    // EffectAdded no longer exists to publish on.
    WalkScope scope(*this);
    if (effect.IsImmobilizing) {
        ++_immobilizingEffects;
        if (_immobilizingEffects > 0) {
            ImmobilizationState.SetValue(true);
            if (scope.Gone()) {
                return;
            }
        }
    }
    EffectAdded.Publish(effect);
}

void EffectsProcessor::ProcessEffects(float deltaTime) {
    WalkScope scope(*this);
    std::size_t i = _effects.size();
    while (i > 0) {
        --i;
        // A subscriber may have removed earlier entries: stay inside the list.
        if (i >= _effects.size()) {
            if (_effects.empty()) {
                break;
            }
            // Example: with four effects the one at index 3 expires and a subscriber removes two
            // more. One is left, the next index would be 2, and it is pulled back to 0.
            i = _effects.size() - 1;
        }
        Data::ElementEffect& entry = _effects[i];
        entry.Duration -= deltaTime;
        // Reaching exactly 0 counts as expired. Damage is dealt after this walk, so an effect gets
        // none in the tick that ends it.
        if (entry.Duration <= 0.0f) {
            const Data::ElementEffect removed = entry;
            _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
            NotifyRemoved(removed);
            if (scope.Gone()) {
                return;
            }
        }
    }
    if (!_hasTarget) {
        return;
    }
    for (std::size_t k = 0; k < _effects.size(); ++k) {
        // Copied because the hit may change the list under a reference; the size is read anew on
        // each pass for the same reason. At 10 damage per second, a tick of 0.02 s deals 0.2.
        const Data::ElementEffect entry = _effects[k];
        if (entry.DamagePerSecond > 0.0f) {
            _target->TakeDamage(entry.DamagePerSecond * deltaTime, entry.Element);
            if (scope.Gone()) {
                return;
            }
        }
    }
}

bool EffectsProcessor::HasEffect(Data::ElementType powerType) const {
    return std::any_of(_effects.rbegin(), _effects.rend(),
                       [powerType](const Data::ElementEffect& e) { return e.Element == powerType; });
}

void EffectsProcessor::RemoveEffectOfElement(Data::ElementType type) {
    for (std::size_t i = _effects.size(); i > 0; --i) {
        if (_effects[i - 1].Element == type) {
            RemoveAt(i - 1);
            return;
        }
    }
}

void EffectsProcessor::RemoveAllEffects() {
    WalkScope scope(*this);
    // From the back, staying inside the list: subscribers may remove entries meanwhile. One
    // applied by a subscriber during the walk lies past it and stays.
    std::size_t i = _effects.size();
    while (i > 0) {
        --i;
        if (i >= _effects.size()) {
            if (_effects.empty()) {
                break;
            }
            i = _effects.size() - 1;
        }
        RemoveAt(i);
        if (scope.Gone()) {
            return;
        }
    }
}

void EffectsProcessor::RemoveAt(std::size_t index) {
    // Saved before the erase, which would leave a reference pointing at another entry or past the
    // end.
    const Data::ElementEffect removed = _effects[index];
    _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(index));
    NotifyRemoved(removed);
}

void EffectsProcessor::NotifyRemoved(const Data::ElementEffect& removed) {
    WalkScope scope(*this);
    if (removed.IsImmobilizing) {
        --_immobilizingEffects;
        // Only the last immobilising effect lifts the hold: with two in the list, the first
        // removal takes the count to 1 and publishes no state.
        if (_immobilizingEffects == 0) {
            ImmobilizationState.SetValue(false);
            if (scope.Gone()) {
                return;
            }
        }
    }
    EffectRemoved.Publish(removed);
}

} // namespace Enemies
