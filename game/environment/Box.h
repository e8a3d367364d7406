#pragma once
// A breakable box that leaves a coin where it stood. The coin credits the profile the moment it
// is taken from its pool; it is handed to the level's dynamic objects so an unload returns it.
// The box's sound is the breakable's _breakSound, played after the coin is out.
#include "game/environment/BreakableObstacle.h"

namespace Engine::Data {
class Template;
}

namespace Envirnoment {

class Box : public BreakableObstacle {
public:
    template <class B>
    static void Describe(B& b) {
        BreakableObstacle::Describe(b);
        b.Field("_coinPrefab", &Box::_coinPrefab);
    }
    Engine::Result<void> Validate() const;

protected:
    void Break() override;

private:
    const Engine::Data::Template* _coinPrefab = nullptr;
};

} // namespace Envirnoment
