/*
 * Keeps a list of weighted targets and moves its own object to their weighted centre each
 * LateUpdate. Dead targets are skipped when reading and erased when a target is added or removed,
 * so the list may be longer than Count().
 */
#include "engine/camerarig/TargetGroup.h"

#include <algorithm>
#include <limits>

namespace Engine::CameraRig {
namespace {

float ClampWeight(float weight) {
    // Written as a negated >= because every comparison with NaN is false, which sends NaN to the
    // minimum too.
    if (!(weight >= TargetGroup::MinimumWeight)) {
        return TargetGroup::MinimumWeight; // also NaN
    }
    // Brings infinity down to a finite weight.
    return std::min(weight, std::numeric_limits<float>::max());
}

} // namespace

void TargetGroup::AddTarget(GameObject& target, float weight) {
    std::erase_if(_targets, [](const Target& t) { return !t.Object; });
    for (Target& t : _targets) {
        if (t.Object.Get() == &target) {
            t.Weight = ClampWeight(weight);
            return;
        }
    }
    _targets.push_back({Weak<GameObject>(&target), ClampWeight(weight)});
}

void TargetGroup::RemoveTarget(const GameObject& target) {
    std::erase_if(_targets, [&](const Target& t) { return !t.Object || t.Object.Get() == &target; });
}

int TargetGroup::Count() const {
    return static_cast<int>(std::count_if(_targets.begin(), _targets.end(),
                                          [](const Target& t) { return static_cast<bool>(t.Object); }));
}

float TargetGroup::WeightOf(const GameObject& target) const {
    for (const Target& t : _targets) {
        if (t.Object.Get() == &target) {
            return t.Weight;
        }
    }
    return 0.f;
}

glm::vec3 TargetGroup::Center() const {
    glm::vec3 sum(0.f);
    float total = 0.f;
    for (const Target& t : _targets) {
        if (GameObject* o = t.Object.Get()) {
            const float w = ClampWeight(t.Weight); // data may hold any number
            sum += o->GetTransform().Position() * w;
            total += w;
        }
    }
    // Weights 1 and 3 at x = 0 and x = 8 give sum 24 and total 4, so the centre is x = 6.
    return total > 0.f ? sum / total : GetTransform().Position();
}

void TargetGroup::LateUpdate() {
    if (!IsEmpty()) {
        GetTransform().SetPosition(Center());
    }
}

} // namespace Engine::CameraRig
