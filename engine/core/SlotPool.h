#pragma once
// Owns values in reusable slots and hands out {index, generation} handles, in the manner of Box2D's
// ids and Detour's salted references. Removing a value moves its slot's generation on (never to 0,
// so a default handle never resolves) and every kept handle to it then reads as invalid. Freed slots
// are reused newest first, through a free list kept inside the slots: storage only grows, so once
// the pool has held n values at a time, adding and removing up to n of them allocates nothing.
//
// Pointers and references from Get and At stay valid until the next Add/Emplace (which may grow the
// storage) or until their own value is removed; Reserve up front to keep them valid across adds.
//
// H is the caller's handle type: any aggregate with std::uint32_t `Index` and `Generation` fields,
// built as H{index, generation}. Its default value must have generation 0 or an out-of-range index.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

template <typename T, typename H>
class SlotPool {
public:
    H Add(T value) { return Emplace(std::move(value)); }

    template <typename... Args>
    H Emplace(Args&&... args) {
        std::uint32_t index;
        if (_freeHead != NoSlot) {
            index = _freeHead;
            _slots[index].Value.emplace(std::forward<Args>(args)...);
            _freeHead = _slots[index].NextFree;
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back().Value.emplace(std::forward<Args>(args)...);
        }
        ++_count;
        return H{index, _slots[index].Generation};
    }

    // Destroys the value now. False for a handle that is none, stale or already removed.
    bool Remove(H handle) {
        if (!IsValid(handle)) {
            return false;
        }
        RemoveAt(handle.Index);
        return true;
    }

    // For an index known to name a live value (one a library object carries back).
    void RemoveAt(std::uint32_t index) {
        assert(IsAlive(index) && "SlotPool::RemoveAt on a free slot");
        Slot& slot = _slots[index];
        slot.Value.reset();
        slot.Generation =
            slot.Generation == std::numeric_limits<std::uint32_t>::max() ? 1 : slot.Generation + 1;
        slot.NextFree = _freeHead;
        _freeHead = index;
        --_count;
    }

    bool IsValid(H handle) const {
        return handle.Index < _slots.size() && _slots[handle.Index].Value.has_value() &&
               _slots[handle.Index].Generation == handle.Generation;
    }

    // Null for a handle that is none, stale or removed.
    T* Get(H handle) { return IsValid(handle) ? &*_slots[handle.Index].Value : nullptr; }
    const T* Get(H handle) const { return IsValid(handle) ? &*_slots[handle.Index].Value : nullptr; }

    // Unchecked access by index: the index must name a live value.
    T& At(std::uint32_t index) {
        assert(IsAlive(index) && "SlotPool::At on a free slot");
        return *_slots[index].Value;
    }
    const T& At(std::uint32_t index) const {
        assert(IsAlive(index) && "SlotPool::At on a free slot");
        return *_slots[index].Value;
    }
    bool IsAlive(std::uint32_t index) const {
        return index < _slots.size() && _slots[index].Value.has_value();
    }
    // The handle of the value now in a live slot.
    H HandleOf(std::uint32_t index) const { return H{index, _slots[index].Generation}; }

    int Count() const { return _count; }
    // Number of slots ever made; indices of live values are below it.
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(_slots.size()); }
    void Reserve(std::size_t slots) { _slots.reserve(slots); }

    // Calls f(handle, value) for every live value in slot order. f may remove values (its own or
    // others) but must not add any.
    template <typename F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].Value) {
                f(H{i, _slots[i].Generation}, *_slots[i].Value);
            }
        }
    }
    template <typename F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].Value) {
                f(H{i, _slots[i].Generation}, *_slots[i].Value);
            }
        }
    }

private:
    static constexpr std::uint32_t NoSlot = std::numeric_limits<std::uint32_t>::max();

    struct Slot {
        std::optional<T> Value;
        std::uint32_t Generation = 1;
        std::uint32_t NextFree = NoSlot;
    };
    std::vector<Slot> _slots;
    std::uint32_t _freeHead = NoSlot;
    int _count = 0;
};

} // namespace Engine
