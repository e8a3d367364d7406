#pragma once
// The static facade game code pools through:
//   auto* soul = Pooling::PoolingExt::Pool<Enemies::EnemySoul>(_soulTemplate);
// It refers to the registered poolers and pre-warmer weakly, so a pooler that is gone (a scene
// being torn down) reads as absent. An element goes back to the pooler that made it.
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/IGenericPoolElement.h"

#include <glm/vec3.hpp>

namespace Pooling {

class PoolingPreWarmer;

class PoolingExt {
public:
    // Read by the per-frame pre-warmer; nothing in the game turns it on.
    static bool ShouldPreloadOverTime() { return _shouldPreloadOverTime; }
    static void SetShouldPreloadOverTime(bool value) { _shouldPreloadOverTime = value; }

    // The registered poolers and pre-warmer; null when there is none (or it is being destroyed).
    static Pooling::GenericPooler* GetGenericPooler();
    static Pooling::AutoPooler* GetAutoPooler();
    static PoolingPreWarmer* GetPoolPreWarmer();

    // A commissioned element from the generic pooler; null (error logged) without a pooler, a
    // template, or an element of type T on the template's root.
    template <typename T = IGenericPoolElement>
    static T* Pool(const Engine::Data::Template* prefab) {
        Pooling::GenericPooler* pooler = GetGenericPooler();
        if (pooler == nullptr) {
            MissingPooler("generic pooler", prefab);
            return nullptr;
        }
        return pooler->InstantiateFromPool<T>(prefab);
    }
    template <typename T = IGenericPoolElement>
    static T* AutoPool(const Engine::Data::Template* prefab) {
        Pooling::AutoPooler* pooler = GetAutoPooler();
        if (pooler == nullptr) {
            MissingPooler("auto pooler", prefab);
            return nullptr;
        }
        return pooler->InstantiateFromPool<T>(prefab);
    }

    // Back to the pooler that made the element; an error when that pooler is gone.
    static void ReturnToPool(IGenericPoolElement& element);
    // The same, silently doing nothing when the pooler is gone.
    static void TryReturnToPool(IGenericPoolElement& element);
    // Out of its pool, if the pooler still exists.
    static void RemoveFromPool(IGenericPoolElement& element);

    static void SustainPool(const Engine::Data::Template* prefab, int objCount, const glm::vec3& preWarmPos);
    static void SustainAutoPool(const Engine::Data::Template* prefab, int objCount,
                                const glm::vec3& preWarmPos);
    // Run-time pre-warm entries, through the registered pre-warmer.
    static void AddEntryGeneric(const Engine::Data::Template* prefab, int objCount);
    static void AddEntryAuto(const Engine::Data::Template* prefab, int objCount);
    static void ForceDecommissionAll();

    static void UseForExtensions(Pooling::GenericPooler& pooler);
    static void UseForExtensions(Pooling::AutoPooler& pooler);
    static void UseForExtensions(PoolingPreWarmer& preWarmer);

private:
    static void MissingPooler(const char* which, const Engine::Data::Template* prefab);
    static Pooling::GenericPooler* PoolerOf(const IGenericPoolElement& element);

    static inline bool _shouldPreloadOverTime = false;
    static inline Engine::Weak<Pooling::AutoPooler> _autoPooler;
    static inline Engine::Weak<Pooling::GenericPooler> _genericPooler;
    static inline Engine::Weak<PoolingPreWarmer> _poolPreWarmer;
};

} // namespace Pooling
