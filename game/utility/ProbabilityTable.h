#pragma once
// A weighted table: RollRandom() picks a value with probability proportional to its weight.
// Draws come from the engine's shared random source (Engine::Random, seed it to repeat a run), not
// from CRandom.
//
// T must be default-constructible (the value of an empty table) and ordered by operator<.
// Each entry owns the span (previous cumulative weight, its cumulative weight] of [0, SumWeight()];
// a draw r returns the first entry, in ascending cumulative weight, whose cumulative weight is >= r.
// Drawing allocates nothing.
#include "engine/core/Random.h"

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Utility {

template <class T>
class ProbabilityTable {
public:
    // SumWeight += chance; the value is stored under the new cumulative weight. A cumulative weight
    // or a value already present throws std::invalid_argument (the duplicate-key error), and then
    // nothing has changed (so a second entry with chance 0 fails).
    void Add(float chance, const T& value) {
        const float cumulative = _sumWeight + chance;
        if (_table.contains(cumulative)) {
            throw std::invalid_argument("ProbabilityTable::Add: an entry with the same cumulative weight "
                                        "has already been added");
        }
        if (_lookup.contains(value)) {
            throw std::invalid_argument("ProbabilityTable::Add: an entry with the same value has already "
                                        "been added");
        }
        _table.emplace(cumulative, value);
        _lookup.emplace(value, cumulative);
        _sumWeight = cumulative;
    }

    // r drawn from Engine::Random::Range(0, SumWeight()), both ends included; then ValueAtDraw(r).
    T RollRandom() const { return ValueAtDraw(Engine::Random::Range(0.f, _sumWeight)); }

    // The value a draw of r picks: the first entry in ascending order whose cumulative weight is
    // >= r; T{} when there is none (an empty table, or r above SumWeight()).
    T ValueAtDraw(float r) const {
        const auto it = _table.lower_bound(r);
        return it == _table.end() ? T{} : it->second;
    }

    void Clear() {
        _table.clear();
        _lookup.clear();
        _sumWeight = 0.f;
    }

    // copy becomes an exact copy of this table: the same values with the same individual and
    // cumulative weights, so it draws the same values. (Re-adding the cumulative weights as chances
    // would not: each entry would then weigh as much as itself and all entries before it.)
    void CopyTo(ProbabilityTable& copy) const {
        if (&copy == this) {
            return;
        }
        copy._table = _table;
        copy._lookup = _lookup;
        copy._sumWeight = _sumWeight;
    }

    // Removes element and its individual weight: the entries above it move down by that weight, so
    // the remaining entries keep their relative weights (our choice). Returns
    // false, changing nothing, when element is not in the table.
    bool RemoveElement(const T& element) {
        const auto found = _lookup.find(element);
        if (found == _lookup.end()) {
            return false;
        }
        const auto entry = _table.find(found->second);
        const float previous = entry == _table.begin() ? 0.f : std::prev(entry)->first;
        const float weight = entry->first - previous;
        std::vector<std::pair<float, T>> above(std::next(entry), _table.end());
        _table.erase(entry, _table.end());
        _lookup.erase(found);
        for (auto& [cumulative, value] : above) {
            cumulative -= weight;
            _table.emplace_hint(_table.end(), cumulative, value);
            _lookup[value] = cumulative;
        }
        _sumWeight -= weight;
        return true;
    }

    float SumWeight() const { return _sumWeight; }
    std::size_t Count() const { return _table.size(); }
    bool Empty() const { return _table.empty(); }
    // The cumulative weight stored for value, or none.
    std::optional<float> CumulativeWeight(const T& value) const {
        const auto it = _lookup.find(value);
        return it == _lookup.end() ? std::nullopt : std::optional<float>(it->second);
    }

private:
    // A cached enumerator would only spare an allocation per draw elsewhere; iterating a std::map
    // allocates nothing, so there is nothing to cache.
    std::map<T, float> _lookup;
    std::map<float, T> _table;
    float _sumWeight = 0.f;
};

} // namespace Utility
