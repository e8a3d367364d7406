#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace Engine {
namespace {

struct SlotTable {
    std::vector<std::uint32_t> Generations{0}; // slot 0 unused so a zeroed id is never alive
    std::vector<std::uint32_t> Free;
    std::vector<bool> Alive{false};
    int Live = 0;
};

SlotTable& Table() {
    static SlotTable t;
    return t;
}

} // namespace

Object::Object() {
    SlotTable& t = Table();
    std::uint32_t slot;
    if (!t.Free.empty()) {
        slot = t.Free.back();
        t.Free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.Generations.size());
        t.Generations.push_back(0);
        t.Alive.push_back(false);
    }
    std::uint32_t& gen = t.Generations[slot];
    gen = gen + 1 == 0 ? 1 : gen + 1;
    t.Alive[slot] = true;
    ++t.Live;
    _id = {slot, gen};
}

Object::~Object() {
    SlotTable& t = Table();
    assert(t.Alive[_id.Slot] && t.Generations[_id.Slot] == _id.Generation);
    t.Alive[_id.Slot] = false;
    t.Free.push_back(_id.Slot);
    --t.Live;
}

bool Object::IsAlive(ObjectId id) {
    const SlotTable& t = Table();
    return id.Generation != 0 && id.Slot < t.Generations.size() && t.Alive[id.Slot] &&
           t.Generations[id.Slot] == id.Generation;
}

int Object::LiveCount() {
    return Table().Live;
}

} // namespace Engine
