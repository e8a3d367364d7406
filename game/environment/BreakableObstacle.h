#pragma once
// A prop that swaps its intact model for pre-cut pieces when it breaks; the pieces take over with
// their own physics, keep full size for _fadeoutDelay, then shrink away over _fadeoutDuration and
// are switched off.
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/environment/Obstacle.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine::Physics {
class Collider;
class Rigidbody;
} // namespace Engine::Physics
namespace Engine::Render {
class Renderer;
}
namespace Audio {
class AudioEvent;
}

namespace Envirnoment {

class BreakableObstacle : public Obstacle, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        Obstacle::Describe(b);
        b.Field("_mainCollider", &BreakableObstacle::_mainCollider)
            .Field("_mainRigidbody", &BreakableObstacle::_mainRigidbody)
            .Field("_mainRenderer", &BreakableObstacle::_mainRenderer)
            .Field("_shards", &BreakableObstacle::_shards)
            .Field("_fadeoutDelay", &BreakableObstacle::_fadeoutDelay)
            .Field("_fadeoutDuration", &BreakableObstacle::_fadeoutDuration)
            .Field("_breakSound", &BreakableObstacle::_breakSound);
    }
    Engine::Result<void> Validate() const;

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;
    void Break() override;
    // The break without its sound: collider off, body kinematic, model hidden, pieces in, shrink
    // started. Kinds that add to the break put their own steps between this and the sound.
    void BreakIntoPieces();
    void PlayBreakSound() const;

private:
    Engine::Weak<Engine::Physics::Collider> _mainCollider;
    Engine::Weak<Engine::Physics::Rigidbody> _mainRigidbody;
    Engine::Weak<Engine::Render::Renderer> _mainRenderer;
    std::vector<Engine::Weak<Engine::GameObject>> _shards;
    float _fadeoutDelay = 0.8f;
    float _fadeoutDuration = 0.5f;
    // Optional; played once at the break, after whatever the kind adds to it (a box: its coin).
    const Audio::AudioEvent* _breakSound = nullptr;

    float _fadeoutTimer = 0.0f;
    float _fadeoutStartTime = 0.0f;
    glm::vec3 _startScale{1.0f};
};

} // namespace Envirnoment
