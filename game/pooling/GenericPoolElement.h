#pragma once
// The usual pooled element: a component on a template's root that follows the pool protocol.
// Commission() activates the object; Decommission() does nothing unless commissioned, else runs
// OnDecommission(), deactivates the object and returns it to its pool; destruction takes it out
// of its pool. Element types override OnCommission / OnDecommission for their own start and
// clean-up, and IsAvailable() when the auto pooler may reclaim them only once finished.
#include "engine/core/Component.h"
#include "game/pooling/IGenericPoolElement.h"

namespace Pooling {

class GenericPoolElement : public Engine::Component, public IGenericPoolElement {
public:
    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    Engine::GameObject& PoolObject() const override { return Owner(); }
    Engine::Transform& PoolNode() const override { return GetTransform(); }

protected:
    virtual void OnCommission() {}
    virtual void OnDecommission() {}
    // Leaving the pool on destruction is not optional, so OnDestroy is closed; override this.
    virtual void OnElementDestroy() {}
    void OnDestroy() final;
};

} // namespace Pooling
