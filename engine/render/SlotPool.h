#pragma once
// Owns values in reusable slots and hands out generation-checked handles. Freed slots are reused
// (newest first) with a bumped generation. Pointers from Get stay valid until the next Add.
#include "engine/render/Handles.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine::Render {

template <typename T, typename H>
class SlotPool {
public:
    H Add(T value) {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& slot = _slots[index];
        slot.Value.emplace(std::move(value));
        ++_count;
        return H{index, slot.Generation};
    }

    // Returns false for a handle that is none, stale or already removed.
    bool Remove(H handle) {
        if (!IsValid(handle)) {
            return false;
        }
        Slot& slot = _slots[handle.Index];
        slot.Value.reset();
        slot.Generation = slot.Generation == UINT32_MAX ? 1 : slot.Generation + 1;
        _free.push_back(handle.Index);
        --_count;
        return true;
    }

    bool IsValid(H handle) const {
        return handle.Generation != 0 && handle.Index < _slots.size() &&
               _slots[handle.Index].Generation == handle.Generation && _slots[handle.Index].Value.has_value();
    }

    T* Get(H handle) { return IsValid(handle) ? &*_slots[handle.Index].Value : nullptr; }
    const T* Get(H handle) const { return IsValid(handle) ? &*_slots[handle.Index].Value : nullptr; }

    int Count() const { return _count; }
    // Number of slots ever made; indices of live handles are below it.
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(_slots.size()); }

    // Calls f(handle, value) for every live value, in slot order.
    template <typename F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].Value) {
                f(H{i, _slots[i].Generation}, *_slots[i].Value);
            }
        }
    }

private:
    struct Slot {
        std::optional<T> Value;
        std::uint32_t Generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    int _count = 0;
};

} // namespace Engine::Render
