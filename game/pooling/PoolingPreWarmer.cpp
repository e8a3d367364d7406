/*
 * Keeps two views of the pre-warm entries: the serialized list in its order, and a lookup keyed by
 * prefab. Awake fills the lookup before Start walks the list and hands each entry to PreWarm,
 * which picks the pooler by pool type. Entries added later go through the same PreWarm and then
 * update the stored views.
 */
#include "game/pooling/PoolingPreWarmer.h"

#include "engine/core/Log.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/EngineExt.h"

namespace Pooling {

void PoolingPreWarmer::Awake() {
    PoolingExt::UseForExtensions(*this);
    for (const PoolData& entry : _cookObjects) {
        if (entry.Prefab == nullptr) {
            continue; // reported when pre-warming
        }
        // emplace leaves an existing key alone, so the first entry for a prefab stays in the
        // lookup.
        if (!_lookup.emplace(entry.Prefab, entry).second) {
            Engine::Log::Warning("PoolerPreWarmer:: Duplicate of prefab " + entry.Prefab->Path() +
                                 ". Only first one will be used");
        }
    }
}

void PoolingPreWarmer::Start() {
    for (const PoolData& entry : _cookObjects) {
        PreWarm(entry);
    }
}

void PoolingPreWarmer::PreWarm(const PoolData& entry) {
    if (entry.Prefab == nullptr) {
        Engine::Log::Warning(Utility::EngineExt::ComponentName(*this) + "An entry has no prefab; skipped");
        return;
    }
    switch (entry.PoolType) {
    case PoolType::AutoPooler:
        PoolingExt::SustainAutoPool(entry.Prefab, entry.NumberOfObjects, InitializeAtPos);
        break;
    case PoolType::GenericPooler:
        PoolingExt::SustainPool(entry.Prefab, entry.NumberOfObjects, InitializeAtPos);
        break;
    case PoolType::None:
        break;
    default:
        Engine::Log::Warning("{}Entry for {} has no known pool type ({}); skipped",
                             Utility::EngineExt::ComponentName(*this), entry.Prefab->Path(),
                             static_cast<int>(entry.PoolType));
        break;
    }
}

void PoolingPreWarmer::AddPrewarmEntry(const PoolData& poolData) {
    PreWarm(poolData);
    // PreWarm has already logged the missing prefab; a null key must not enter the lookup.
    if (poolData.Prefab == nullptr) {
        return;
    }
    const auto found = _lookup.find(poolData.Prefab);
    if (found == _lookup.end()) {
        _lookup.emplace(poolData.Prefab, poolData);
        return;
    }
    // Finds no match for a prefab first added at run time, because those live only in the lookup.
    for (PoolData& entry : _cookObjects) {
        if (entry.Prefab == poolData.Prefab) {
            entry = poolData;
            break;
        }
    }
    found->second = poolData;
}

} // namespace Pooling
