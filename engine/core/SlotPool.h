#pragma once
// Owns values in reusable slots and hands out Handle<Tag>s, in the manner of Box2D's ids and
// Detour's salted references. Removing a value moves its slot's generation on (never to 0, so a
// default handle never resolves) and every kept handle to it then reads as invalid. Freed slots
// are reused newest first, through a free list kept inside the slots.
//
// Slots sit in fixed blocks that never move: a pointer or reference from Get and At stays valid
// until its own value is removed, whatever is added meanwhile (a value may add to its own pool
// from inside its own code). Storage only grows, a block at a time: once the pool has held n
// values at a time, adding and removing up to n of them allocates nothing; Reserve grows it ahead.
//
// The one place in the engine that moves a generation on: every module keeps its values here.
#include "engine/core/Handle.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

template <typename T, typename H>
class SlotPool {
    static_assert(IsHandle<H>, "SlotPool hands out Engine::Handle<Tag>");

public:
    H Add(T value) { return Emplace(std::move(value)); }

    template <typename... Args>
    H Emplace(Args&&... args) {
        std::uint32_t index;
        if (_freeHead != NoSlot) {
            index = _freeHead;
            _freeHead = SlotAt(index).NextFree;
        } else {
            index = _size;
            if (index == Capacity()) {
                _blocks.push_back(std::make_unique<Slot[]>(BlockSize));
            }
            ++_size;
        }
        Slot& slot = SlotAt(index);
        slot.Value.emplace(std::forward<Args>(args)...);
        ++_count;
        return H{index, slot.Generation};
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
        Slot& slot = SlotAt(index);
        // The generation moves on first, so the value's own destructor already sees its handle stale.
        slot.Generation =
            slot.Generation == std::numeric_limits<std::uint32_t>::max() ? 1 : slot.Generation + 1;
        slot.Value.reset();
        slot.NextFree = _freeHead;
        _freeHead = index;
        --_count;
    }

    // Removes every value; handles issued before stay invalid, storage is kept.
    void Clear() {
        for (std::uint32_t i = 0; i < _size; ++i) {
            if (SlotAt(i).Value) {
                RemoveAt(i);
            }
        }
    }

    bool IsValid(H handle) const {
        if (handle.Index >= _size) {
            return false;
        }
        const Slot& slot = SlotAt(handle.Index);
        return slot.Generation == handle.Generation && slot.Value.has_value();
    }

    // Null for a handle that is none, stale or removed.
    T* Get(H handle) { return IsValid(handle) ? &*SlotAt(handle.Index).Value : nullptr; }
    const T* Get(H handle) const { return IsValid(handle) ? &*SlotAt(handle.Index).Value : nullptr; }

    // Unchecked access by index: the index must name a live value.
    T& At(std::uint32_t index) {
        assert(IsAlive(index) && "SlotPool::At on a free slot");
        return *SlotAt(index).Value;
    }
    const T& At(std::uint32_t index) const {
        assert(IsAlive(index) && "SlotPool::At on a free slot");
        return *SlotAt(index).Value;
    }
    bool IsAlive(std::uint32_t index) const { return index < _size && SlotAt(index).Value.has_value(); }
    // The handle of the value now in a live slot.
    H HandleOf(std::uint32_t index) const {
        assert(IsAlive(index) && "SlotPool::HandleOf on a free slot");
        return H{index, SlotAt(index).Generation};
    }

    int Count() const { return _count; }
    // Number of slots ever used; indices of live values are below it.
    std::uint32_t SlotCount() const { return _size; }
    void Reserve(std::size_t slots) {
        while (Capacity() < slots) {
            _blocks.push_back(std::make_unique<Slot[]>(BlockSize));
        }
    }

    // Calls f(handle, value) for every live value in slot order. f may remove values (its own or
    // others) but must not add any.
    template <typename F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < _size; ++i) {
            Slot& slot = SlotAt(i);
            if (slot.Value) {
                f(H{i, slot.Generation}, *slot.Value);
            }
        }
    }
    template <typename F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < _size; ++i) {
            const Slot& slot = SlotAt(i);
            if (slot.Value) {
                f(H{i, slot.Generation}, *slot.Value);
            }
        }
    }

private:
    static constexpr std::uint32_t NoSlot = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t BlockShift = 6;
    static constexpr std::uint32_t BlockSize = 1u << BlockShift;

    struct Slot {
        std::optional<T> Value;
        std::uint32_t Generation = 1;
        std::uint32_t NextFree = NoSlot;
    };

    Slot& SlotAt(std::uint32_t index) { return _blocks[index >> BlockShift][index & (BlockSize - 1)]; }
    const Slot& SlotAt(std::uint32_t index) const {
        return _blocks[index >> BlockShift][index & (BlockSize - 1)];
    }
    std::size_t Capacity() const { return _blocks.size() * BlockSize; }

    std::vector<std::unique_ptr<Slot[]>> _blocks;
    std::uint32_t _size = 0;
    std::uint32_t _freeHead = NoSlot;
    int _count = 0;
};

} // namespace Engine
