/*
 * Tops pools up in small batches from a routine. Start records a target total per template before
 * the routine begins, since TryPreload reads its target from there. PreloadOverFrames then works
 * through a copy of the authored list and drops an entry once TryPreload finds its pool full. The
 * pool is counted afresh on each visit, so elements created elsewhere count too.
 */
#include "game/pooling/PoolingPreWarmPerFrame.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/EngineExt.h"

#include <algorithm>

namespace Pooling {

void PoolingPreWarmPerFrame::Start() {
    for (const PoolData& entry : _cookObjects) {
        // Keyed by template alone, so with two entries for one template the later number holds for
        // both: 5 and then 8 gives a target of 8, even if their pool types differ.
        _quantityToSpawn[entry.Prefab] = entry.NumberOfObjects;
    }
    StartRoutine(PreloadOverFrames());
}

Engine::Routine PoolingPreWarmPerFrame::PreloadOverFrames() {
    _objectToPreload = _cookObjects;
    for (int i = 0; i < _skipFirstFrames; ++i) {
        co_await Engine::NextFrame();
    }
    while (!_objectToPreload.empty()) {
        // Read only between passes; turning it off midway takes effect after the current pass over
        // the list.
        if (!PoolingExt::ShouldPreloadOverTime()) {
            co_await Engine::NextFrame();
            continue;
        }
        // Goes from last to first, so erasing entry i shifts only entries already visited.
        for (int i = static_cast<int>(_objectToPreload.size()) - 1; i >= 0; --i) {
            bool satisfied = false;
            try {
                satisfied = TryPreload(_objectToPreload[static_cast<std::size_t>(i)]);
            } catch (const Engine::Error& e) {
                // A bad entry ends the pre-warming; what is pooled so far stays.
                Engine::Log::Error(Utility::EngineExt::ComponentName(*this) + e.what());
                _objectToPreload.clear();
                co_return;
            }
            if (satisfied) {
                _objectToPreload.erase(_objectToPreload.begin() + i);
            }
            co_await Engine::NextFrame();
        }
        co_await Engine::NextFrame();
    }
}

bool PoolingPreWarmPerFrame::TryPreload(const PoolData& entry) {
    if (entry.Prefab == nullptr) {
        throw Engine::Error("An entry has no prefab");
    }
    GenericPooler* pooler = nullptr;
    switch (entry.PoolType) {
    case PoolType::AutoPooler:
        pooler = PoolingExt::GetAutoPooler();
        break;
    case PoolType::GenericPooler:
        pooler = PoolingExt::GetGenericPooler();
        break;
    default:
        // PoolType::None lands here as well, and the throw makes PreloadOverFrames drop all its
        // pending entries.
        throw Engine::Error("Pool type " + std::to_string(static_cast<int>(entry.PoolType)) + " of " +
                            entry.Prefab->Path() + " is out of range");
    }
    if (pooler == nullptr) {
        throw Engine::Error("No pooler for " + entry.Prefab->Path());
    }
    const int total = pooler->GetTotalObjectCount(entry.Prefab);
    const int target = _quantityToSpawn[entry.Prefab];
    if (total >= target) {
        return true;
    }
    const bool isAuto = entry.PoolType == PoolType::AutoPooler;
    // With a target of 25, 10 per frame and an empty pool, three visits add 10, 10 and 5; a fourth
    // finds 25 and returns true.
    pooler->InitializeObjects(entry.Prefab, std::min(target - total, _objectsPerFrame), InitializeAtPos,
                              isAuto);
    return false;
}

} // namespace Pooling
