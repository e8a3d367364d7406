#pragma once
// Owns values in reusable slots and hands out Handle<Tag>s, in the manner of Box2D's ids and
// Detour's salted references. Removing a value moves its slot's generation on (never to 0, so a
// default handle never resolves) and every kept handle to it then reads as invalid. Freed slots
// are reused newest first, through a free list kept inside the slots.
//
// Slots sit in blocks that never move: a pointer or reference from Get and At stays valid until its
// own value is removed, whatever is added meanwhile (a value may add to its own pool from inside
// its own code). Each block is twice the size of the one before and the block table sits inside
// the pool, so reaching a slot costs two loads, as in one flat array. Storage only grows: once the
// pool has held n values at a time, adding and removing up to n of them allocates nothing; Reserve
// grows it ahead.
//
// The one place in the engine that moves a generation on: every module keeps its values here.
#include "engine/core/Handle.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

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
                Grow();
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
            Grow();
        }
    }

    // Calls f(handle, value) for every live value in slot order. f may remove values (its own or
    // others) but must not add any.
    template <typename F>
    void ForEach(F&& f) {
        WalkSlots(*this, f);
    }
    template <typename F>
    void ForEach(F&& f) const {
        WalkSlots(*this, f);
    }

private:
    static constexpr std::uint32_t NoSlot = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t FirstBlockShift = 6; // 64 slots, then 128, 256, ...
    static constexpr int MaxBlocks = 32 - FirstBlockShift + 1;

    struct Slot {
        std::optional<T> Value;
        std::uint32_t Generation = 1;
        std::uint32_t NextFree = NoSlot;
    };

    // Block b holds indices from 64 * (2^b - 1) on.
    static int BlockOf(std::uint32_t index) { return std::bit_width((index >> FirstBlockShift) + 1) - 1; }
    static std::uint32_t FirstIndexOf(int block) { return ((1u << block) - 1) << FirstBlockShift; }
    static std::size_t BlockSize(int block) { return std::size_t{1} << (FirstBlockShift + block); }

    Slot& SlotAt(std::uint32_t index) {
        const int block = BlockOf(index);
        return _blocks[block][index - FirstIndexOf(block)];
    }
    const Slot& SlotAt(std::uint32_t index) const {
        const int block = BlockOf(index);
        return _blocks[block][index - FirstIndexOf(block)];
    }
    std::size_t Capacity() const { return ((std::size_t{1} << _blockCount) - 1) << FirstBlockShift; }
    void Grow() {
        assert(_blockCount < MaxBlocks && "SlotPool: out of indices");
        _blocks[_blockCount] = std::make_unique<Slot[]>(BlockSize(_blockCount));
        ++_blockCount;
    }

    template <typename Self, typename F>
    static void WalkSlots(Self& self, F& f) {
        std::uint32_t index = 0;
        for (int block = 0; block < self._blockCount && index < self._size; ++block) {
            auto* slots = self._blocks[block].get();
            const std::size_t size = BlockSize(block);
            for (std::size_t offset = 0; offset < size && index < self._size; ++offset, ++index) {
                if (slots[offset].Value) {
                    f(H{index, slots[offset].Generation}, *slots[offset].Value);
                }
            }
        }
    }

    std::unique_ptr<Slot[]> _blocks[MaxBlocks];
    int _blockCount = 0;
    std::uint32_t _size = 0;
    std::uint32_t _freeHead = NoSlot;
    int _count = 0;
};

} // namespace Engine
