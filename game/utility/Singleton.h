#pragma once
// Base of components that exist once in the loaded scenes and are reached through the type.
//
//   class PoolingPreWarmer : public Utility::Singleton<PoolingPreWarmer> { ... };
//   PoolingPreWarmer* p = PoolingPreWarmer::Instance();
//
// The instance is cached; once the cached one is destroyed the next Instance() searches the loaded
// scenes again. Everything runs on the main thread, so the creation lock of the original design
// guards nothing here and is left out: the check-search-store sequence is simply not re-entered.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace Utility {

template <typename T>
class Singleton : public Engine::Component {
public:
    // The cached instance, searched for (active objects only) when there is none or it is being
    // destroyed. Null when no scene holds one. Valid for the current frame.
    static T* Instance() {
        if (!ObjectExists()) {
            _instance.Reset(Engine::FindObjectOfType<T>());
        }
        return _instance.Get();
    }
    static T* InstanceNoVerbose() { return Instance(); }

    // Whether the cached instance is still there; never searches.
    static bool ObjectExists() { return Engine::IsUsable(_instance.Get()); }

private:
    static inline Engine::Weak<T> _instance;
};

} // namespace Utility
