#pragma once
// Moving scenery: carries _target round a closed list of points for ever, one run through every
// point in _loopDuration seconds at an even speed along straight segments, each run starting
// again at the first point. The points' world positions are taken when the component is created;
// disabling puts the target back on the first point (where it stands then) and stops it, and
// enabling starts the run afresh. With fewer than two points there is no path and nothing moves.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Animations {

class PathAnimation : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_loopDuration", &PathAnimation::_loopDuration)
            .Field("_points", &PathAnimation::_points)
            .Field("_target", &PathAnimation::_target);
    }

    // Samples per segment the path tween is asked for (straight segments use none).
    static constexpr int PathResolution = 10;

    Engine::Result<void> Validate() const;

    bool HasPath() const { return _hasPath; }
    const std::vector<glm::vec3>& Path() const { return _path; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float _loopDuration = 1.0f;
    std::vector<Engine::Weak<Engine::GameObject>> _points;
    Engine::Weak<Engine::GameObject> _target;
    std::vector<glm::vec3> _path;
    bool _hasPath = false;
};

} // namespace Animations
