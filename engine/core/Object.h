#pragma once
// Base of scene objects and components: a name and an id that goes stale once the object is freed.
//
// Ids are {slot, generation}: a slot is reused after the object is freed, with a new generation,
// so a stale id never resolves to the newcomer.
#include <cstdint>
#include <string>

namespace Engine {

struct ObjectId {
    std::uint32_t Slot = 0;
    std::uint32_t Generation = 0; // 0 never names a live object
    friend bool operator==(ObjectId, ObjectId) = default;
    bool IsNone() const { return Generation == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // A number unique among the objects alive now (slot-based, so reused later).
    int InstanceId() const { return static_cast<int>(_id.Slot); }

    // True from Destroy() until the object is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Whether an id still names a live object.
    static bool IsAlive(ObjectId id);
    static int LiveCount();

protected:
    void MarkDestroying() { _destroying = true; }

private:
    friend class World;
    ObjectId _id;
    bool _destroying = false;
    bool _tearingDown = false;
};

// True when the pointer is non-null and the object is not being destroyed.
inline bool IsUsable(const Object* o) {
    return o != nullptr && !o->IsDestroying();
}

} // namespace Engine
