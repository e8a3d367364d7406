#pragma once
// Base of scene objects and components: a name and an id that goes stale once the object is freed.
//
// Ids are handles into one slot pool of every live object: a slot is reused after the object is
// freed, with a new generation, so a stale id never resolves to the newcomer.
#include "engine/core/Handle.h"
#include "engine/core/SlotPool.h"

#include <cstdint>
#include <string>

namespace Engine {

class Object;
using ObjectId = Handle<Object>;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // A number unique among the objects alive now (slot-based, so reused later).
    int InstanceId() const { return static_cast<int>(_id.Index); }

    // True from Destroy() until the object is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Whether an id still names a live object. Inline: weak references ask it on every read.
    static bool IsAlive(ObjectId id) { return _ids.IsValid(id); }
    static int LiveCount() { return _ids.Count(); }

protected:
    void MarkDestroying() { _destroying = true; }

private:
    friend class World;
    // Constant-initialised, so it is there before any object of any file's statics is made and
    // outlives them all.
    static constinit inline SlotPool<Object*, ObjectId> _ids;
    ObjectId _id;
    bool _destroying = false;
    bool _tearingDown = false;
};

// True when the pointer is non-null and the object is not being destroyed.
inline bool IsUsable(const Object* o) {
    return o != nullptr && !o->IsDestroying();
}

} // namespace Engine
