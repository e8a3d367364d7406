#pragma once
// A set of objects keyed by identity that iterates in insertion order.
//
// Add, Remove and Contains are constant time. Removing leaves a hole that iteration skips, so an
// element may be removed while the set is being walked; Compact() closes the holes and must not be
// called during a walk. Capacity only grows: after warm-up nothing here allocates.
#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

template <typename Key, typename Value = Key*>
class IdentitySet {
public:
    struct Entry {
        const Key* K = nullptr; // null marks a hole
        Value V{};
    };

    bool Add(const Key* key, Value value) {
        assert(key != nullptr);
        if (Find(key) >= 0) {
            return false;
        }
        if ((_entries.size() + 1) * 2 > _index.size()) {
            Rehash(_index.empty() ? 16 : _index.size() * 2);
        }
        _entries.push_back({key, value});
        InsertIndex(key, static_cast<std::int32_t>(_entries.size() - 1));
        ++_count;
        return true;
    }

    bool Remove(const Key* key) {
        const std::size_t slot = FindSlot(key);
        if (slot == NoSlot) {
            return false;
        }
        const std::int32_t at = _index[slot];
        _entries[static_cast<std::size_t>(at)].K = nullptr;
        _entries[static_cast<std::size_t>(at)].V = Value{};
        EraseSlot(slot);
        --_count;
        return true;
    }

    bool Contains(const Key* key) const { return Find(key) >= 0; }
    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

    // Costs the number of entries, not the index size: buffers cleared every pass are mostly empty
    // while their index stays as large as the busiest pass made it.
    void Clear() {
        if (_count * 4 >= _index.size()) {
            std::fill(_index.begin(), _index.end(), Empty_);
        } else if (_count != 0) {
            // Every index slot holds a live entry, so wiping each live key's probe run up to the
            // next empty slot empties exactly the used slots.
            const std::size_t mask = _index.size() - 1;
            for (const Entry& e : _entries) {
                if (e.K == nullptr) {
                    continue;
                }
                for (std::size_t s = Hash(e.K) & mask; _index[s] != Empty_; s = (s + 1) & mask) {
                    _index[s] = Empty_;
                }
            }
        }
        _entries.clear();
        _count = 0;
    }

    // Drops the holes left by Remove; keeps the order of the rest.
    void Compact() {
        if (_entries.size() == _count) {
            return;
        }
        std::size_t out = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].K != nullptr) {
                _entries[out++] = _entries[i];
            }
        }
        _entries.resize(out);
        std::fill(_index.begin(), _index.end(), Empty_);
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            InsertIndex(_entries[i].K, static_cast<std::int32_t>(i));
        }
    }

    // Raw entries in insertion order, holes included (K == nullptr). Valid until the next Add,
    // Compact or Clear; walk by index when the walk itself may add.
    std::size_t Size() const { return _entries.size(); }
    const Entry& At(std::size_t i) const { return _entries[i]; }

    template <typename F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].K != nullptr) {
                f(_entries[i].K, _entries[i].V);
            }
        }
    }

    void Reserve(std::size_t n) {
        _entries.reserve(n);
        std::size_t want = 16;
        while (want < n * 2) {
            want *= 2;
        }
        if (want > _index.size()) {
            Rehash(want);
        }
    }

private:
    static constexpr std::int32_t Empty_ = -1;
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

    static std::size_t Hash(const Key* key) {
        auto v = reinterpret_cast<std::uintptr_t>(key);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return static_cast<std::size_t>(v);
    }

    std::size_t FindSlot(const Key* key) const {
        if (_index.empty()) {
            return NoSlot;
        }
        const std::size_t mask = _index.size() - 1;
        for (std::size_t s = Hash(key) & mask;; s = (s + 1) & mask) {
            const std::int32_t at = _index[s];
            if (at == Empty_) {
                return NoSlot;
            }
            if (_entries[static_cast<std::size_t>(at)].K == key) {
                return s;
            }
        }
    }

    std::int32_t Find(const Key* key) const {
        const std::size_t slot = FindSlot(key);
        return slot == NoSlot ? -1 : _index[slot];
    }

    void InsertIndex(const Key* key, std::int32_t at) {
        const std::size_t mask = _index.size() - 1;
        std::size_t s = Hash(key) & mask;
        while (_index[s] != Empty_) {
            s = (s + 1) & mask;
        }
        _index[s] = at;
    }

    // Backward-shift deletion keeps linear probing chains whole without tombstones.
    // The removed entry's key is already cleared, so rehoming reads the other entries only.
    void EraseSlot(std::size_t slot) {
        const std::size_t mask = _index.size() - 1;
        std::size_t hole = slot;
        _index[hole] = Empty_;
        for (std::size_t s = (hole + 1) & mask; _index[s] != Empty_; s = (s + 1) & mask) {
            const std::size_t home = Hash(_entries[static_cast<std::size_t>(_index[s])].K) & mask;
            const bool between = hole <= s ? (hole < home && home <= s) : (hole < home || home <= s);
            if (!between) {
                _index[hole] = _index[s];
                _index[s] = Empty_;
                hole = s;
            }
        }
    }

    void Rehash(std::size_t size) {
        _index.assign(size, Empty_);
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].K != nullptr) {
                InsertIndex(_entries[i].K, static_cast<std::int32_t>(i));
            }
        }
    }

    std::vector<Entry> _entries;
    std::vector<std::int32_t> _index;
    std::size_t _count = 0;
};

} // namespace Engine
