#pragma once
// A weighted set of scene objects whose centre a virtual camera can follow and look at: the
// weighted mean of the live targets' world positions, Σ(weight × position) / Σ weight.
//
// Weights are kept in [0.01, largest float], so the centre is always defined. Destroyed targets are
// skipped (and dropped at the next change). While it has live targets the group moves its own object
// to the centre every frame (LateUpdate), so others can read it as a transform.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <vector>

namespace Engine::CameraRig {

class TargetGroup : public Component {
public:
    struct Target {
        Weak<GameObject> Object;
        float Weight = 1.f;
        template <class B>
        static void Describe(B& b) {
            b.Field("Object", &Target::Object);
            b.Field("Weight", &Target::Weight);
        }
    };

    template <class B>
    static void Describe(B& b) {
        b.Field("_targets", &TargetGroup::_targets);
    }

    static constexpr float MinimumWeight = 0.01f;

    unsigned Calls() const override { return CallsLateUpdate; }

    // Adds `target`, or sets its weight when it is already in the group.
    void AddTarget(GameObject& target, float weight);
    void UpdateWeight(GameObject& target, float weight) { AddTarget(target, weight); }
    void RemoveTarget(const GameObject& target);
    void RemoveAllTargets() { _targets.clear(); }

    // Live targets.
    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    // The target's weight, or 0 when it is not in the group.
    float WeightOf(const GameObject& target) const;
    // The weighted centre; the group's own position when it has no live target.
    glm::vec3 Center() const;

protected:
    void LateUpdate() override;

private:
    std::vector<Target> _targets;
};

} // namespace Engine::CameraRig
