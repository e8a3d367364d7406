#pragma once
// One visual of an element effect on an enemy (burning, shock, puddles, dissolve). The body plays
// it when an effect of its element arrives, updates it when the effect is refreshed and stops it
// when the effect leaves.
#include "engine/core/Component.h"

namespace Enemies::FX {

class EnemyFX : public Engine::Component {
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // An effect of the element was refreshed.
    virtual void OnUpdate() = 0;
};

} // namespace Enemies::FX
