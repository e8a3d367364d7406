/*
 * Stores a name and a row of collision bits for each layer; the bit of layer b in row a tells
 * whether the two collide. SetCollides writes both rows of a pair, so Collides can read one row
 * and CollisionMask can return a row as it stands. MaskOf turns names into bits through LayerOf.
 * For a layer out of range, the getters answer with an empty name, false or 0.
 */
#include "engine/physics/CollisionLayers.h"

#include <cassert>

namespace Engine::Physics {

namespace {
bool IsLayer(int layer) {
    return layer >= 0 && layer < LayerCount;
}
} // namespace

CollisionLayers::CollisionLayers() {
    _matrix.fill(AllLayers);
    _names[0] = "Default";
}

void CollisionLayers::SetName(int layer, std::string_view name) {
    assert(IsLayer(layer) && "SetName: layers are 0 to 31");
    if (IsLayer(layer)) {
        _names[static_cast<std::size_t>(layer)] = std::string(name);
    }
}

const std::string& CollisionLayers::Name(int layer) const {
    static const std::string none;
    return IsLayer(layer) ? _names[static_cast<std::size_t>(layer)] : none;
}

int CollisionLayers::LayerOf(std::string_view name) const {
    for (int i = 0; i < LayerCount; ++i) {
        // Unnamed layers hold an empty string, so an empty query has to be refused or it would
        // match the first of them. With duplicate names the lowest layer wins.
        if (!name.empty() && _names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

LayerMask CollisionLayers::MaskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = LayerOf(name);
        if (layer >= 0) {
            mask |= Physics::MaskOf(layer);
        }
    }
    return mask;
}

void CollisionLayers::SetCollides(int a, int b, bool collides) {
    assert(IsLayer(a) && IsLayer(b) && "SetCollides: layers are 0 to 31");
    if (!IsLayer(a) || !IsLayer(b)) {
        return;
    }
    // When a == b, both references are the same row and the second write repeats the first.
    auto& rowA = _matrix[static_cast<std::size_t>(a)];
    auto& rowB = _matrix[static_cast<std::size_t>(b)];
    if (collides) {
        rowA |= Physics::MaskOf(b);
        rowB |= Physics::MaskOf(a);
    } else {
        rowA &= ~Physics::MaskOf(b);
        rowB &= ~Physics::MaskOf(a);
    }
}

bool CollisionLayers::Collides(int a, int b) const {
    if (!IsLayer(a) || !IsLayer(b)) {
        return false;
    }
    return (_matrix[static_cast<std::size_t>(a)] & Physics::MaskOf(b)) != 0;
}

LayerMask CollisionLayers::CollisionMask(int layer) const {
    return IsLayer(layer) ? _matrix[static_cast<std::size_t>(layer)] : 0;
}

} // namespace Engine::Physics
