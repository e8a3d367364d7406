/*
 * Binds the pooling component types to the string names the data registry knows them by; the
 * strings are separate from the C++ names, so renaming a class leaves its registered name
 * unchanged.
 */
#include "game/pooling/Registration.h"

#include "engine/data/Registry.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/PoolingPreWarmPerFrame.h"
#include "game/pooling/PoolingPreWarmer.h"

namespace Pooling {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<GenericPooler>("GenericPooler");
    Registry::RegisterComponent<AutoPooler>("AutoPooler");
    Registry::RegisterComponent<PoolingPreWarmer>("PoolingPreWarmer");
    Registry::RegisterComponent<PoolingPreWarmPerFrame>("PoolingPreWarmPerFrame");
}

} // namespace Pooling
