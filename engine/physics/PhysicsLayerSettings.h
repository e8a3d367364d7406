#pragma once
// The layer names and the pairs of layers that never collide, as a configuration asset:
//   {"type": "PhysicsLayerSettings",
//    "_layerNames": ["Default", "", "", "", "", "", "", "", "Enemies", ...],
//    "_ignoredPairs": [{"_layerA": "Enemies", "_layerB": "Enemies"}]}
// Apply it to the physics scene with PhysicsScene::Layers() (see Apply); a layer left out or
// named "" keeps its current name.
#include "engine/data/Asset.h"
#include "engine/physics/CollisionLayers.h"

#include <string>
#include <vector>

namespace Engine::Physics {

struct IgnoredLayerPair {
    std::string LayerA;
    std::string LayerB;
    template <class B>
    static void Describe(B& b) {
        b.Field("_layerA", &IgnoredLayerPair::LayerA).Field("_layerB", &IgnoredLayerPair::LayerB);
    }
};

class PhysicsLayerSettings : public Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_layerNames", &PhysicsLayerSettings::_layerNames)
            .Field("_ignoredPairs", &PhysicsLayerSettings::_ignoredPairs);
    }

    // Names the layers, then starts from "everything collides" and removes the ignored pairs.
    // False, with a logged error naming the asset, when a pair names an unknown layer or there
    // are more than 32 names; the rest still applies.
    bool Apply(CollisionLayers& layers) const;

private:
    std::vector<std::string> _layerNames;
    std::vector<IgnoredLayerPair> _ignoredPairs;
};

} // namespace Engine::Physics
