#pragma once
// Pooled objects a level spawns outside its own scene (rays, water pools, souls, pieces) would
// outlive the level. They are registered here right after they are taken from a pool, and the
// level spawner returns them all in one call before it unloads the level.
//
// One instance in the main scene; a second one destroys its object when created. Registered
// objects are held weakly: one destroyed during the level is simply skipped.
#include "engine/core/Component.h"
#include "engine/core/IdentitySet.h"
#include "engine/core/Weak.h"
#include "game/pooling/IGenericPoolElement.h"

namespace Levels {

class DynamicObjectsHandler : public Engine::Component {
public:
    // The live instance, or null.
    static DynamicObjectsHandler* Instance();

    // Registers `obj`; a second add of the same object changes nothing.
    void Add(Pooling::IGenericPoolElement& obj);
    void Remove(Pooling::IGenericPoolElement& obj);
    // Decommissions every registered object (those already back in their pool ignore it), then
    // forgets them all.
    void DecommissionAll();
    int Count() const { return static_cast<int>(_objectsStorage.Count()); }

    // Registers the component with the data registry.
    static void RegisterType();

protected:
    void Awake() override;

private:
    static inline Engine::Weak<DynamicObjectsHandler> _instance;
    Engine::IdentitySet<Pooling::IGenericPoolElement, Engine::Weak<Pooling::IGenericPoolElement>>
        _objectsStorage;
};

} // namespace Levels
