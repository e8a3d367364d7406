#pragma once
// Slots addressed by index + generation. Freed slots are reused; their generation moves on, so
// handles to the old occupant stop resolving.
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace Engine::Physics {

template <typename T, typename Tag>
class SlotPool {
public:
    using HandleType = Handle<Tag>;

    HandleType Create() {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_entries.size());
            _entries.emplace_back();
        }
        Entry& entry = _entries[index];
        entry.Alive = true;
        entry.Value = T{};
        ++_alive;
        return {index, entry.Generation};
    }

    void Free(std::uint32_t index) {
        Entry& entry = _entries[index];
        entry.Alive = false;
        entry.Value = T{};
        ++entry.Generation;
        _free.push_back(index);
        --_alive;
    }

    // Null when the handle is stale or null.
    T* Find(HandleType handle) {
        if (handle.Index >= _entries.size()) {
            return nullptr;
        }
        Entry& entry = _entries[handle.Index];
        return entry.Alive && entry.Generation == handle.Generation ? &entry.Value : nullptr;
    }
    const T* Find(HandleType handle) const { return const_cast<SlotPool*>(this)->Find(handle); }

    // For indices that Bullet objects carry; they always name a live slot.
    T& At(std::uint32_t index) { return _entries[index].Value; }
    const T& At(std::uint32_t index) const { return _entries[index].Value; }
    bool IsAlive(std::uint32_t index) const { return index < _entries.size() && _entries[index].Alive; }
    HandleType HandleOf(std::uint32_t index) const { return {index, _entries[index].Generation}; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(_entries.size()); }
    int AliveCount() const { return _alive; }

private:
    struct Entry {
        T Value{};
        std::uint32_t Generation = 1;
        bool Alive = false;
    };
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _free;
    int _alive = 0;
};

} // namespace Engine::Physics
