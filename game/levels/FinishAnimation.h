#pragma once
// The celebration at a level's finish. When the finish point asks for it (PlayFinishAnimation), the
// character appears and starts its celebration from the first frame, the finish camera takes the
// view (activating its object hands the view to it), and FinishAnimationStarted goes out at once,
// which sends the player's hands off screen. After _particlesDelay seconds of game time the win
// sound plays once and the particle systems play, in order; with no delay that happens on the
// next frame, never in the frame the finish started.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

#include <vector>

namespace Engine {
class GameObject;
}
namespace Engine::Animation {
class Animator;
}
namespace Engine::CameraRig {
class VirtualCamera;
}
namespace Engine::Render {
class ParticleSystem;
}
namespace Audio {
class AudioEvent;
}

namespace Envirnoment {

class FinishAnimation : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_animator", &FinishAnimation::_animator)
            .Field("_character", &FinishAnimation::_character)
            .Field("_camera", &FinishAnimation::_camera)
            .Field("_particles", &FinishAnimation::_particles)
            .Field("_particlesDelay", &FinishAnimation::_particlesDelay)
            .Field("_winSound", &FinishAnimation::_winSound);
    }

    Engine::Result<void> Validate() const;

    void Play();

private:
    void Awake() override;
    Engine::Routine PlayParticles();

    Engine::Weak<Engine::Animation::Animator> _animator;
    Engine::Weak<Engine::GameObject> _character;
    Engine::Weak<Engine::CameraRig::VirtualCamera> _camera;
    std::vector<Engine::Weak<Engine::Render::ParticleSystem>> _particles;
    float _particlesDelay = 0.0f;
    const Audio::AudioEvent* _winSound = nullptr;
};

} // namespace Envirnoment
