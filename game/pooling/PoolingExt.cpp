/*
 * Routes static calls to the registered poolers and pre-warmer, each held in a weak reference that
 * UseForExtensions replaces. Sustain calls and pre-warm entries go to whichever is registered at
 * that moment, so registration has to come first; without it they log an error and do nothing.
 * Returns and removals go through PoolerOf instead, which puts the pooler stored in the element
 * ahead of the registered one.
 */
#include "game/pooling/PoolingExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/pooling/PoolingPreWarmer.h"

namespace Pooling {

Pooling::GenericPooler* PoolingExt::GetGenericPooler() {
    Pooling::GenericPooler* pooler = _genericPooler.Get();
    return Engine::IsUsable(pooler) ? pooler : nullptr;
}

Pooling::AutoPooler* PoolingExt::GetAutoPooler() {
    Pooling::AutoPooler* pooler = _autoPooler.Get();
    return Engine::IsUsable(pooler) ? pooler : nullptr;
}

PoolingPreWarmer* PoolingExt::GetPoolPreWarmer() {
    PoolingPreWarmer* preWarmer = _poolPreWarmer.Get();
    return Engine::IsUsable(preWarmer) ? preWarmer : nullptr;
}

void PoolingExt::MissingPooler(const char* which, const Engine::Data::Template* prefab) {
    Engine::Log::Error("PoolingExt:: No {} in the scene for {}", which,
                       prefab != nullptr ? prefab->Path() : std::string("(no template)"));
}

Pooling::GenericPooler* PoolingExt::PoolerOf(const IGenericPoolElement& element) {
    // HasPooler stays true after the pooler is gone. This keeps a leftover element away from a
    // pooler registered later, where its PoolRef would name no pool.
    if (element.HasPooler()) {
        return element.Pooler(); // null once that pooler is gone: its pools went with it
    }
    // For an element no pooler adopted, the flag picks the pooler. With the default PoolRef of 0
    // that pooler finds no pool: a return logs an error and a removal does nothing.
    return element.UsesAutoPool() ? GetAutoPooler() : GetGenericPooler();
}

void PoolingExt::ReturnToPool(IGenericPoolElement& element) {
    Pooling::GenericPooler* pooler = PoolerOf(element);
    if (pooler == nullptr) {
        Engine::Log::Error("PoolingExt:: {} has no pooler to return to", element.PoolObject().Name());
        return;
    }
    pooler->ReturnToPool(element);
}

void PoolingExt::TryReturnToPool(IGenericPoolElement& element) {
    if (Pooling::GenericPooler* pooler = PoolerOf(element)) {
        // Only a missing pooler is passed over silently; the pooler itself still logs an element
        // whose PoolRef it does not know.
        pooler->ReturnToPool(element);
    }
}

void PoolingExt::RemoveFromPool(IGenericPoolElement& element) {
    if (Pooling::GenericPooler* pooler = PoolerOf(element)) {
        pooler->RemoveFromPool(element);
    }
}

void PoolingExt::SustainPool(const Engine::Data::Template* prefab, int objCount,
                             const glm::vec3& preWarmPos) {
    if (Pooling::GenericPooler* pooler = GetGenericPooler()) {
        pooler->SustainPool(prefab, objCount, preWarmPos, false);
    } else {
        MissingPooler("generic pooler", prefab);
    }
}

void PoolingExt::SustainAutoPool(const Engine::Data::Template* prefab, int objCount,
                                 const glm::vec3& preWarmPos) {
    if (Pooling::AutoPooler* pooler = GetAutoPooler()) {
        // The last argument marks newly created elements as UsesAutoPool; elements already in the
        // pool keep their flag.
        pooler->SustainPool(prefab, objCount, preWarmPos, true);
    } else {
        MissingPooler("auto pooler", prefab);
    }
}

void PoolingExt::AddEntryGeneric(const Engine::Data::Template* prefab, int objCount) {
    if (PoolingPreWarmer* preWarmer = GetPoolPreWarmer()) {
        preWarmer->AddPrewarmEntry(PoolData{prefab, objCount, PoolType::GenericPooler});
    } else {
        MissingPooler("pool pre-warmer", prefab);
    }
}

void PoolingExt::AddEntryAuto(const Engine::Data::Template* prefab, int objCount) {
    if (PoolingPreWarmer* preWarmer = GetPoolPreWarmer()) {
        preWarmer->AddPrewarmEntry(PoolData{prefab, objCount, PoolType::AutoPooler});
    } else {
        MissingPooler("pool pre-warmer", prefab);
    }
}

void PoolingExt::ForceDecommissionAll() {
    if (Pooling::GenericPooler* pooler = GetGenericPooler()) {
        pooler->ForceDecommissionAll();
    }
    if (Pooling::AutoPooler* pooler = GetAutoPooler()) {
        pooler->ForceDecommissionAll();
    }
}

void PoolingExt::UseForExtensions(Pooling::GenericPooler& pooler) {
    // The latest registration wins. Elements of the earlier pooler still return to it through
    // their own link while it exists.
    _genericPooler.Reset(&pooler);
}

// The overload is chosen by static type: GenericPooler::AfterAwake passes a GenericPooler&, so an
// auto pooler gets here only from code that sees it as an AutoPooler.
void PoolingExt::UseForExtensions(Pooling::AutoPooler& pooler) {
    _autoPooler.Reset(&pooler);
}

void PoolingExt::UseForExtensions(PoolingPreWarmer& preWarmer) {
    _poolPreWarmer.Reset(&preWarmer);
}

} // namespace Pooling
