/*
 * Passes fill values to the segment's own bar, places it under a parent, and hides it before
 * handing it back to the pool.
 */
#include "game/ui/ProgressBarSegment.h"

#include "engine/core/GameObject.h"
#include "game/pooling/PoolingExt.h"

namespace UI {

void ProgressBarSegment::SetValue(float fillAmount, bool isInstant) {
    if (ProgressBarUI* bar = _progressBar.Get()) {
        bar->ProgressChanged(fillAmount, isInstant);
    }
}

void ProgressBarSegment::Decommission() {
    Owner().SetActive(false);
    Pooling::PoolingExt::ReturnToPool(*this);
}

void ProgressBarSegment::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, true);
    // The count already includes this segment after SetParent, so the last index is one less.
    t.SetSiblingIndex(parent.ChildCount() - 1);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

} // namespace UI
