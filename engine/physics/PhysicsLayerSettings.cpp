/*
 * Writes the asset's names and ignored pairs into a collision matrix in three passes. Names go
 * first because the pairs are looked up by name; then every pair is switched on, so pairs ignored
 * by an earlier Apply do not linger; then the listed ones are switched off.
 */
#include "engine/physics/PhysicsLayerSettings.h"

#include "engine/core/Log.h"

namespace Engine::Physics {

bool PhysicsLayerSettings::Apply(CollisionLayers& layers) const {
    bool ok = true;
    if (_layerNames.size() > static_cast<std::size_t>(LayerCount)) {
        Log::Error("PhysicsLayerSettings ({}): {} layer names, but there are only {} layers", Name(),
                   _layerNames.size(), LayerCount);
        ok = false;
    }
    for (std::size_t i = 0; i < _layerNames.size() && i < static_cast<std::size_t>(LayerCount); ++i) {
        if (!_layerNames[i].empty()) {
            layers.SetName(static_cast<int>(i), _layerNames[i]);
        }
    }
    for (int a = 0; a < LayerCount; ++a) {
        // Starting b at a visits each unordered pair once, a layer with itself included: (2, 5)
        // comes up, (5, 2) does not.
        for (int b = a; b < LayerCount; ++b) {
            layers.SetCollides(a, b, true);
        }
    }
    for (const IgnoredLayerPair& pair : _ignoredPairs) {
        const int a = layers.LayerOf(pair.LayerA);
        const int b = layers.LayerOf(pair.LayerB);
        if (a < 0 || b < 0) {
            Log::Error("PhysicsLayerSettings ({}): _ignoredPairs names an unknown layer ('{}', '{}')", Name(),
                       pair.LayerA, pair.LayerB);
            ok = false;
            continue;
        }
        layers.SetCollides(a, b, false);
    }
    return ok;
}

} // namespace Engine::Physics
