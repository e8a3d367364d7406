#pragma once
// The visible part of a hydrant's burst: the cap and side pieces fly off, the body's height pulses
// once, the geyser spins while the jets run, then for one second the water lines thin out and the
// spin about the vertical axis slows before the geyser is hidden.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"

#include <glm/vec3.hpp>

namespace Engine {
class AudioSource;
}
namespace Engine::Render {
class LineRenderer;
}

namespace Envirnoment {

class GidrantBreakAnimation : public Engine::Component,
                              public UpdateSys::IUpdatable,
                              public UpdateSys::ISecondUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_upShard", &GidrantBreakAnimation::_upShard)
            .Field("_leftShard", &GidrantBreakAnimation::_leftShard)
            .Field("_rightShard", &GidrantBreakAnimation::_rightShard)
            .Field("_gayserVFX", &GidrantBreakAnimation::_gayserVFX)
            .Field("_leftRay", &GidrantBreakAnimation::_leftRay)
            .Field("_rightRay", &GidrantBreakAnimation::_rightRay)
            .Field("_rotationSpeed", &GidrantBreakAnimation::_rotationSpeed)
            .Field("_breakForce", &GidrantBreakAnimation::_breakForce)
            .Field("_scale", &GidrantBreakAnimation::_scale)
            .Field("_scaleDuration", &GidrantBreakAnimation::_scaleDuration)
            .Field("_scaleTrm", &GidrantBreakAnimation::_scaleTrm)
            .Field("_sound", &GidrantBreakAnimation::_sound);
    }
    Engine::Result<void> Validate() const;

    // Sprays for `duration` seconds: starts the animation and pushes the pieces off.
    void Play(float duration);
    void StartAnimation();
    void PushShards();

    static constexpr float EndingDuration = 1.0f;
    // The cap's push beyond its upward _breakForce, and its spin.
    static constexpr glm::vec3 UpShardBackForce{0.0f, 0.0f, -3.0f};
    static constexpr glm::vec3 UpShardTorque{5.0f, 0.0f, 0.0f};

    bool IsEnding() const { return _ending; }

    void OnSystemUpdate(float deltaTime) override;
    void OnSystemSecondUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    void BeginEnding();
    void Spin(const glm::vec3& degreesPerSecond, float deltaTime);
    static void Push(Engine::GameObject& shard, const glm::vec3& force, const glm::vec3& torque);

    Engine::Weak<Engine::GameObject> _upShard;
    Engine::Weak<Engine::GameObject> _leftShard;
    Engine::Weak<Engine::GameObject> _rightShard;
    Engine::Weak<Engine::GameObject> _gayserVFX;
    Engine::Weak<Engine::Render::LineRenderer> _leftRay;
    Engine::Weak<Engine::Render::LineRenderer> _rightRay;
    glm::vec3 _rotationSpeed{0.0f};
    float _breakForce = 5.0f;
    float _scale = 1.5f;
    float _scaleDuration = 0.3f;
    Engine::Weak<Engine::GameObject> _scaleTrm;
    Engine::Weak<Engine::AudioSource> _sound;

    float _timer = 0.0f;
    float _endingStart = 0.0f;
    float _endingDuration = 0.0f;
    float _linesWidth = 0.0f;
    glm::vec3 _currentRotationSpeed{0.0f};
    bool _ending = false;
};

} // namespace Envirnoment
