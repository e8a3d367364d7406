/*
 * Reclaims finished pool elements at intervals from a coroutine. Start launches the routine, which
 * adds up physics time in _timer and calls Sweep once the interval is reached. Sweep walks the
 * in-use sets of the pools and decommissions what it collected there.
 */
#include "game/pooling/AutoPooler.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/EngineExt.h"

namespace Pooling {

void AutoPooler::AfterAwake() {
    PoolingExt::UseForExtensions(*this);
}

void AutoPooler::OnCreateInstancePostProcess(IGenericPoolElement& element) {
    element.SetUsesAutoPool(true);
}

void AutoPooler::Start() {
    StartRoutine(SweepEachInterval());
}

Engine::Routine AutoPooler::SweepEachInterval() {
    for (;;) {
        co_await Engine::WaitForFixedUpdate();
        if (!Utility::EngineExt::IsActive(this)) {
            co_return;
        }
        _timer += Engine::Time::FixedDeltaTime();
        // Checked once per physics step, and the reset to 0 drops any overshoot: with an interval
        // of 5 and steps of 2, sweeps come at 6 and 12.
        if (_timer >= MoveBackToPoolEachX) {
            Sweep();
            _timer = 0.0f;
        }
    }
}

void AutoPooler::Sweep() {
    // Collect first, decommission after: decommissioning moves elements between the sets.
    _cache.clear();
    // An error in one element ends this sweep but not the routine; elements not yet reached wait
    // for the next sweep.
    try {
        std::size_t inUseCount = 0;
        for (const GenericPool* pool : Pools()) {
            inUseCount += static_cast<std::size_t>(pool->InUseElements().Count());
        }
        _cache.reserve(inUseCount); // grows with the pools only, not with the sweeps
        for (const GenericPool* pool : Pools()) {
            const ElementSet& inUse = pool->InUseElements();
            for (int i = 0; i < inUse.Count(); ++i) {
                IGenericPoolElement* element = inUse.At(i);
                if (element != nullptr && element->IsAvailable()) {
                    _cache.push_back(inUse.Entry(i));
                }
            }
        }
        for (const auto& weak : _cache) {
            // Decommissioning one element may destroy another that was collected; its weak
            // reference then yields null and is skipped.
            if (IGenericPoolElement* element = weak.Get()) {
                element->Decommission();
            }
        }
    } catch (...) {
        const Engine::CaughtError e = Engine::DescribeCurrentException();
        Engine::Log::Error(Utility::EngineExt::ComponentName(*this) +
                           " Internal object error thrown: " + e.Message);
    }
    _cache.clear();
}

} // namespace Pooling
