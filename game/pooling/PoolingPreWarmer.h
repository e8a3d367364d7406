#pragma once
// Fills the listed pools when it starts, so the first shots, hits and souls of a level do not clone
// templates mid-play; takes further entries at run time (PoolingExt::AddEntryGeneric/AddEntryAuto).
// It aims at a number of available elements per pool and destroys surplus ones.
#include "engine/data/Asset.h"
#include "game/pooling/PoolData.h"
#include "game/utility/Singleton.h"

#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace Pooling {

class PoolingPreWarmer : public Utility::Singleton<PoolingPreWarmer> {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("InitializeAtPos", &PoolingPreWarmer::InitializeAtPos)
            .Field("_cookObjects", &PoolingPreWarmer::_cookObjects);
    }

    // World position of pre-created elements, far from the play area.
    glm::vec3 InitializeAtPos{2000.0f, 2000.0f, 2000.0f};

    // Pre-warms the entry now; it becomes the entry in force for its template.
    void AddPrewarmEntry(const PoolData& poolData);

protected:
    void Awake() override;
    void Start() override;

private:
    void PreWarm(const PoolData& entry);

    std::vector<PoolData> _cookObjects;
    std::unordered_map<const Engine::Data::Template*, PoolData> _lookup;
};

} // namespace Pooling
