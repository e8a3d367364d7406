#include "game/levels/DynamicObjectsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/data/Registry.h"

namespace Levels {

DynamicObjectsHandler* DynamicObjectsHandler::Instance() {
    DynamicObjectsHandler* instance = _instance.Get();
    return Engine::IsUsable(instance) ? instance : nullptr;
}

void DynamicObjectsHandler::Awake() {
    if (Instance() != nullptr) {
        Engine::GameObject::Destroy(&Owner());
        return;
    }
    _instance.Reset(this);
}

void DynamicObjectsHandler::Add(Pooling::IGenericPoolElement& obj) {
    Engine::Weak<Pooling::IGenericPoolElement> entry(&obj);
    const auto* key = &obj;
    if (!_objectsStorage.Add(key, entry)) {
        // Same address: the same object, or a new one where a destroyed one lived.
        _objectsStorage.Remove(key);
        _objectsStorage.Add(key, entry);
        // Each re-add leaves a hole: a puddle taken from its pool again and again would grow the
        // storage without end. Compacting keeps the capacity, so this allocates nothing.
        if (_objectsStorage.Size() > 2 * _objectsStorage.Count() + 16) {
            _objectsStorage.Compact();
        }
    }
}

void DynamicObjectsHandler::Remove(Pooling::IGenericPoolElement& obj) {
    _objectsStorage.Remove(&obj);
}

void DynamicObjectsHandler::DecommissionAll() {
    // Walk by index: the set is not changed by decommissioning (nothing calls Remove from there).
    for (std::size_t i = 0; i < _objectsStorage.Size(); ++i) {
        const auto& entry = _objectsStorage.At(i);
        if (entry.K == nullptr) {
            continue;
        }
        if (Pooling::IGenericPoolElement* obj = entry.V.Get()) {
            obj->Decommission();
        }
    }
    _objectsStorage.Clear();
}

void DynamicObjectsHandler::RegisterType() {
    Engine::Data::Registry::RegisterComponent<DynamicObjectsHandler>("DynamicObjectsHandler");
}

} // namespace Levels
