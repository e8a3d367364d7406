#pragma once
// The auto pooler: a generic pooler that, in addition, sweeps its in-use elements every
// MoveBackToPoolEachX seconds of physics time and decommissions each that reports IsAvailable.
// The sweep runs while the pooler is active and enabled; the first physics step on which it is not
// ends it for good.
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "game/pooling/GenericPooler.h"

#include <vector>

namespace Pooling {

class AutoPooler : public GenericPooler {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("AudioObjectPrefab", &AutoPooler::AudioObjectPrefab)
            .Field("MoveBackToPoolEachX", &AutoPooler::MoveBackToPoolEachX)
            .Field("_elementParent", &AutoPooler::_elementParent);
    }

    // The sound objects the sound-event player takes from this pooler.
    const Engine::Data::Template* AudioObjectPrefab = nullptr;
    // Seconds of physics time between two sweeps.
    float MoveBackToPoolEachX = 5.0f;

    // Decommissions every in-use element that reports IsAvailable. Errors are logged; the next
    // interval sweeps again.
    void Sweep();

protected:
    void AfterAwake() override;
    void OnCreateInstancePostProcess(IGenericPoolElement& element) override;
    void Start() override;

private:
    Engine::Routine SweepEachInterval();

    Engine::Weak<Engine::GameObject> _elementParent; // authored; nothing reads it
    float _timer = 0.0f;
    std::vector<Engine::Weak<IGenericPoolElement>> _cache;
};

} // namespace Pooling
