/*
 * Hands out and takes back pooled objects, with one GenericPool per template, making pools and
 * clones on demand. Take finds or makes the pool, then Obtain reuses a waiting element or has
 * Create clone a new one; Hand marks an element commissioned and starts it. On the way back,
 * ReturnToPool finds the pool by the element's PoolRef and puts the object under the holder.
 * _poolerLibrary owns the pools, while _hashReference, _pools and _lastPool only point to them, so
 * all four have to change together.
 */
#include "game/pooling/GenericPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/EngineExt.h"

#include <vector>

namespace Pooling {
namespace {

// Pool ids are unique for the whole run, so an element of one pooler never names a pool of another.
int NextPoolId() {
    static int next = 0;
    // Counting starts at 1, so an element whose reference is 0 names no pool.
    return ++next;
}

const char* PrefabPath(const Engine::Data::Template* prefab) {
    return prefab != nullptr ? prefab->Path().c_str() : "(none)";
}

} // namespace

void GenericPooler::AfterAwake() {
    PoolingExt::UseForExtensions(*this);
}

void GenericPooler::OnCreateInstancePostProcess(IGenericPoolElement&) {}

// Null passes straight through, so a failed take can be handed on unchecked. The flag is set
// before Commission, so the element already counts as commissioned while its own start code runs.
IGenericPoolElement* GenericPooler::Hand(IGenericPoolElement* element) {
    if (element != nullptr) {
        element->SetIsCommissioned(true);
        element->Commission();
    }
    return element;
}

// The element comes back in its pool's in-use set but not yet commissioned; that step belongs to
// Hand.
IGenericPoolElement* GenericPooler::Take(const Engine::Data::Template* prefab, FitsFn fits) {
    if (prefab == nullptr) {
        Engine::Log::Error(Utility::EngineExt::ComponentName(*this) +
                           "No template given to take from a pool");
        return nullptr;
    }
    GenericPool* pool = FindPool(prefab);
    return Obtain(pool != nullptr ? *pool : InstantiatePool(*prefab), fits);
}

IGenericPoolElement* GenericPooler::Obtain(GenericPool& pool, FitsFn fits) {
    if (IGenericPoolElement* first = pool.PeekFirst()) {
        // Tested between peeking and taking, so an element of the wrong type stays available and
        // the pool is unchanged by the failed request.
        if (!fits(*first)) {
            Engine::Log::Error("{}Elements of {} are not of the type asked for",
                               Utility::EngineExt::ComponentName(*this), pool.Prefab().Path());
            return nullptr;
        }
        pool.PoolPeeked(*first);
        return first;
    }
    return Create(pool, fits);
}

// Clones a new element straight into the in-use set, without passing through the available one. On
// failure the pool's sets are left as they were.
IGenericPoolElement* GenericPooler::Create(GenericPool& pool, FitsFn fits) {
    Engine::GameObject& holder = Holder(pool);
    Engine::GameObject* clone = Engine::Data::Instantiate(pool.Prefab(), &holder.GetTransform());
    if (clone == nullptr) {
        return nullptr; // bad template data; Instantiate has said why
    }
    IGenericPoolElement* element = clone->GetComponent<IGenericPoolElement>();
    if (element == nullptr || !fits(*element)) {
        Engine::Log::Error("{}{} has no pool element of the type asked for on its root; the clone is dropped",
                           Utility::EngineExt::ComponentName(*this), pool.Prefab().Path());
        Engine::GameObject::DestroyImmediate(clone);
        return nullptr;
    }
    Adopt(*element, pool);
    pool.AddToPool(*element);
    // Runs last, so an overriding pooler sees an element that already has its pooler, its pool id
    // and its place in the pool.
    OnCreateInstancePostProcess(*element);
    return element;
}

void GenericPooler::Adopt(IGenericPoolElement& element, GenericPool& pool) {
    element._pooler.Reset(this);
    element.SetPoolRef(pool.Id());
}

Engine::GameObject& GenericPooler::MakeHolder(const Engine::Data::Template& prefab) {
    Engine::GameObject* holder = Engine::GameObject::Create("Pool " + prefab.Name(), Owner().GetScene());
    holder->GetTransform().SetParent(&GetTransform(), true);
    return *holder;
}

Engine::GameObject& GenericPooler::Holder(GenericPool& pool) {
    Engine::GameObject* holder = pool.Parent();
    // If the holder was destroyed from outside, a new one is made and stored, so the pool goes on
    // working.
    if (!Engine::IsUsable(holder)) {
        holder = &MakeHolder(pool.Prefab());
        pool.SetParent(*holder);
    }
    return *holder;
}

GenericPool& GenericPooler::InstantiatePool(const Engine::Data::Template& prefab) {
    // Keeps to one pool per template: a second call returns the first pool. Templates are told
    // apart by address, not by name or path.
    if (GenericPool* existing = FindPool(&prefab)) {
        return *existing;
    }
    auto pool = std::make_unique<GenericPool>(NextPoolId(), prefab, MakeHolder(prefab), *this);
    GenericPool& raw = *pool;
    _hashReference[raw.Id()] = &raw;
    _pools.push_back(&raw);
    // Ownership passes to the library here. The raw pointers stored just before stay valid,
    // because moving the unique_ptr does not move the pool.
    _poolerLibrary[&prefab] = std::move(pool);
    return raw;
}

// Brings the number of waiting elements to objCount; those in use are not counted. For a target of
// 10, 4 waiting means 6 are created, and 13 waiting means 3 are destroyed.
void GenericPooler::SustainPool(const Engine::Data::Template* prefab, int objCount,
                                const glm::vec3& prewarmPos, bool autoPool) {
    GenericPool* pool = FindPool(prefab);
    if (pool == nullptr) {
        InitializeObjects(prefab, objCount, prewarmPos, autoPool);
        return;
    }
    const int available = pool->AvailableElementsCount();
    if (available > objCount) {
        // A target of 0 does not empty the pool, since TrimTo ignores anything below 1.
        pool->TrimTo(objCount);
    } else if (available < objCount) {
        InitializeObjects(prefab, objCount - available, prewarmPos, autoPool);
    }
}

void GenericPooler::InitializeObjects(const Engine::Data::Template* prefab, int objCount,
                                      const glm::vec3& prewarmPos, bool isAuto) {
    if (prefab == nullptr) {
        Engine::Log::Error(Utility::EngineExt::ComponentName(*this) + "No template given to pre-create");
        return;
    }
    GenericPool& pool = InstantiatePool(*prefab);
    for (int i = 0; i < objCount; ++i) {
        Engine::GameObject* clone = Engine::Data::Instantiate(*prefab, nullptr, Owner().GetScene());
        if (clone == nullptr) {
            return;
        }
        clone->SetActive(false);
        clone->GetTransform().SetPosition(prewarmPos);
        IGenericPoolElement* element = clone->GetComponent<IGenericPoolElement>();
        if (element == nullptr) {
            Engine::Log::Error("{}{} has no pool element on its root; nothing pre-created",
                               Utility::EngineExt::ComponentName(*this), PrefabPath(prefab));
            Engine::GameObject::DestroyImmediate(clone);
            // Later clones would come from the same template and lack the element too, so the
            // first miss ends the loop.
            return;
        }
        element->SetIsCommissioned(false);
        element->SetUsesAutoPool(isAuto);
        // Has to come before the return, which finds the pool by the id set here.
        Adopt(*element, pool);
        // Straight into this pooler, whichever pooler the facade holds.
        ReturnToPool(*element);
    }
}

// Only files the element away and fixes its parent; it neither deactivates the object nor runs its
// clean-up.
void GenericPooler::ReturnToPool(IGenericPoolElement& element) {
    GenericPool* pool = FindPool(element.PoolRef());
    if (pool == nullptr) {
        Engine::Log::Error("{}{} names no pool of this pooler; it stays out of the pools",
                           Utility::EngineExt::ComponentName(*this), element.PoolObject().Name());
        return;
    }
    // Most elements come back still under their holder: skip the holder's weak look-up then.
    Engine::Transform& node = element.PoolNode();
    const Engine::Transform* parent = node.Parent();
    if (parent == nullptr || !pool->IsUsableParent(parent->Owner())) {
        node.SetParent(&Holder(*pool).GetTransform(), true);
    }
    pool->ReturnToPool(element);
}

void GenericPooler::RemoveFromPool(IGenericPoolElement& element) {
    if (GenericPool* pool = FindPool(element.PoolRef())) {
        pool->RemoveFromPool(element);
    }
}

void GenericPooler::ForceDecommissionAll() {
    for (GenericPool* pool : _pools) {
        pool->ForceDecommissionAll();
    }
}

int GenericPooler::GetTotalObjectCount(const Engine::Data::Template* prefab) const {
    const GenericPool* pool = FindPool(prefab);
    return pool != nullptr ? pool->GetTotalObjectCount() : 0;
}

// _lastPool is a one-entry cache shared with the look-up by id, so runs of calls for one template
// skip the map. A miss leaves it as it was, and a null template finds nothing.
GenericPool* GenericPooler::FindPool(const Engine::Data::Template* prefab) const {
    if (_lastPool != nullptr && &_lastPool->Prefab() == prefab) {
        return _lastPool;
    }
    const auto it = _poolerLibrary.find(prefab);
    if (it == _poolerLibrary.end()) {
        return nullptr;
    }
    _lastPool = it->second.get();
    return _lastPool;
}

GenericPool* GenericPooler::FindPool(int poolRef) const {
    if (_lastPool != nullptr && _lastPool->Id() == poolRef) {
        return _lastPool;
    }
    // Ids are not reused between poolers, so an element of another pooler finds nothing here, and
    // the callers leave it alone.
    const auto it = _hashReference.find(poolRef);
    if (it == _hashReference.end()) {
        return nullptr;
    }
    _lastPool = it->second;
    return _lastPool;
}

void GenericPooler::OnDestroy() {
    // The objects are gathered while the sets still exist, because clearing the pools below
    // unhooks the elements and loses track of them.
    std::vector<Engine::GameObject*> doomed;
    for (GenericPool* pool : _pools) {
        for (const ElementSet* set : {&pool->InUseElements(), &pool->AvailableElements()}) {
            for (int i = 0; i < set->Count(); ++i) {
                if (IGenericPoolElement* element = set->At(i)) {
                    doomed.push_back(&element->PoolObject());
                }
            }
        }
        doomed.push_back(pool->Parent());
    }
    // Both look-ups try this pointer before their maps. Left set, it would lead an element's
    // removal during destruction into a pool that has been freed.
    _lastPool = nullptr;
    _hashReference.clear();
    _pools.clear();
    _poolerLibrary.clear(); // the pools go first, so the elements' own destruction finds nothing to leave
    for (Engine::GameObject* object : doomed) {
        Engine::GameObject::Destroy(object);
    }
}

} // namespace Pooling
