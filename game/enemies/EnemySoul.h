#pragma once
// The glowing copy of an enemy that the player pulls out and absorbs for its power: a pooled
// element with its own model, skeleton and animator. Handed out, it stands in the first pose of
// its own animation with the animator off; the enemy then records its pose on it and starts the
// blend, which runs from the enemy's pose into that first pose over _posLerpDuration seconds,
// after which the animator takes over.
//
// The enemy's skeleton below its hips, this skeleton below _hipsRoot and _hips must have the same
// nodes in the same depth-first order (the node, then each child's subtree in child order).
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/pooling/GenericPoolElement.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}
namespace Engine::Animation {
class Animator;
}
namespace Engine::Render {
class MeshRenderer;
struct Bounds;
} // namespace Engine::Render
namespace Data {
class PowerConfig;
}

namespace Enemies {

// One node's local placement.
struct Transformation {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class EnemySoul : public Pooling::GenericPoolElement, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_powerDuration", &EnemySoul::_powerDuration)
            .Field("_posLerpDuration", &EnemySoul::_posLerpDuration)
            .Field("_animator", &EnemySoul::_animator)
            .Field("_renderer", &EnemySoul::_renderer)
            .Field("_hipsRoot", &EnemySoul::_hipsRoot)
            .Field("_hips", &EnemySoul::_hips);
    }
    Engine::Result<void> Validate() const;

    const Data::PowerConfig* Power() const { return _power; }
    void SetPower(const Data::PowerConfig* power) { _power = power; }
    float PowerDuration() const { return _powerDuration; }
    // World bounds of the soul's mesh.
    Engine::Render::Bounds Bounds() const;

    // Records the enemy's pose below `targetHips`. Fails, recording nothing, when that skeleton
    // does not match this one; the message names the first node where the two walks differ.
    Engine::Result<void> SaveStartPose(const Engine::Transform& targetHips);
    // The blend starts now and runs in the update pass.
    void StartPoseLerping();
    void OnSystemUpdate(float deltaTime) override;

    // `root`, then each child's subtree in child order.
    static void SaveTransformsToList(const Engine::Transform& root,
                                     std::vector<const Engine::Transform*>& list);
    static void SaveTransformationsToList(const Engine::Transform& root, std::vector<Transformation>& list);

    bool IsBlending() const { return _isBlending; }

protected:
    void Awake() override;
    void OnCommission() override;
    void OnDisable() override;

private:
    void DoPoseLerping();
    std::string FirstMismatch() const;

    float _powerDuration = 10.0f;
    float _posLerpDuration = 0.25f;
    Engine::Weak<Engine::Animation::Animator> _animator;
    Engine::Weak<Engine::Render::MeshRenderer> _renderer;
    Engine::Weak<Engine::GameObject> _hipsRoot;
    std::vector<Engine::Weak<Engine::GameObject>> _hips;

    const Data::PowerConfig* _power = nullptr;
    double _posLerpTimeStart = 0.0;
    std::vector<const Engine::Transform*> _trmBuffer; // scratch of one SaveStartPose call
    std::vector<Transformation> _startPosBuffer;
    std::vector<Transformation> _endPosBuffer;
    bool _isBlending = false;
};

} // namespace Enemies
