#pragma once
// Layer names and the collision matrix: which layers' bodies collide with which.
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::Physics {

class CollisionLayers {
public:
    CollisionLayers();

    // Layers outside 0–31 are a caller's mistake; they assert and are ignored in release.
    void SetName(int layer, std::string_view name);
    const std::string& Name(int layer) const;
    // -1 when no layer has that name.
    int LayerOf(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    // The matrix is symmetric: setting (a, b) sets (b, a). Everything collides by default.
    void SetCollides(int a, int b, bool collides);
    bool Collides(int a, int b) const;
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, LayerCount> _names;
    std::array<LayerMask, LayerCount> _matrix;
};

} // namespace Engine::Physics
