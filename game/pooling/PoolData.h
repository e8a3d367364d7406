#pragma once
// One entry of an authored pre-warm list: which template, how many, which pooler.
#include "engine/data/Asset.h"
#include "game/pooling/PoolType.h"

namespace Pooling {

struct PoolData {
    const Engine::Data::Template* Prefab = nullptr;
    int NumberOfObjects = 0;
    Pooling::PoolType PoolType = Pooling::PoolType::None;

    template <class B>
    static void Describe(B& b) {
        b.Field("Prefab", &PoolData::Prefab)
            .Field("NumberOfObjects", &PoolData::NumberOfObjects)
            .Field("PoolType", &PoolData::PoolType);
    }
};

} // namespace Pooling
