#pragma once
// Spreads pre-warming over frames: after skipping the scene's first frames, and only while
// PoolingExt::ShouldPreloadOverTime is on, it visits one entry per frame and clones at most
// _objectsPerFrame elements for it, until every pool holds its target total (in use plus
// available). It never destroys anything.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Asset.h"
#include "game/pooling/PoolData.h"

#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace Pooling {

class PoolingPreWarmPerFrame : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("InitializeAtPos", &PoolingPreWarmPerFrame::InitializeAtPos)
            .Field("_objectsPerFrame", &PoolingPreWarmPerFrame::_objectsPerFrame)
            .Field("_skipFirstFrames", &PoolingPreWarmPerFrame::_skipFirstFrames)
            .Field("_cookObjects", &PoolingPreWarmPerFrame::_cookObjects);
    }

    glm::vec3 InitializeAtPos{2000.0f, 2000.0f, 2000.0f};

    // Entries not yet satisfied.
    int PendingCount() const { return static_cast<int>(_objectToPreload.size()); }

protected:
    void Start() override;

private:
    Engine::Routine PreloadOverFrames();
    // True once the entry's pool holds its target; else clones a batch. Throws for a bad pool type.
    bool TryPreload(const PoolData& entry);

    int _objectsPerFrame = 10;
    int _skipFirstFrames = 10;
    std::vector<PoolData> _cookObjects;
    std::unordered_map<const Engine::Data::Template*, int> _quantityToSpawn;
    std::vector<PoolData> _objectToPreload;
};

} // namespace Pooling
