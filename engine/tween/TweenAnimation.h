#pragma once
// A tween authored on an object: it moves, scales or turns its own object towards an end value
// (or by it, when relative), with an ease, a delay and loops. It plays when it starts if set to;
// Play() and Pause() drive it from code (a component that pauses it while its object is hidden).
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

#include <glm/vec3.hpp>

namespace Engine::Tween {

enum class TweenAnimationType : std::uint8_t { Move, LocalMove, Scale, Rotate, LocalRotate };

class TweenAnimation : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_animationType", &TweenAnimation::_animationType)
            .Field("_endValue", &TweenAnimation::_endValue)
            .Field("_isRelative", &TweenAnimation::_isRelative)
            .Field("_duration", &TweenAnimation::_duration)
            .Field("_delay", &TweenAnimation::_delay)
            .Field("_ease", &TweenAnimation::_ease)
            .Field("_loops", &TweenAnimation::_loops)
            .Field("_loopType", &TweenAnimation::_loopType)
            .Field("_autoPlay", &TweenAnimation::_autoPlay);
    }

    // Starts the tween the first time, resumes it after a pause; after it has finished, plays it again
    // from the object's current placement.
    void Play();
    void Pause();
    bool IsPlaying() const { return _handle.IsPlaying(); }
    const TweenHandle& Handle() const { return _handle; }

private:
    void Start() override;
    void OnDestroy() override;
    void Create();

    TweenAnimationType _animationType = TweenAnimationType::LocalMove;
    glm::vec3 _endValue{0.0f};
    bool _isRelative = false;
    float _duration = 1.0f;
    float _delay = 0.0f;
    Ease _ease = DefaultEase;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _autoPlay = true;
    TweenHandle _handle;
};

} // namespace Engine::Tween
