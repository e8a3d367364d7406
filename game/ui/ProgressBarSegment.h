#pragma once
// One pooled piece of a segmented bar, with its own bar.
#include "engine/core/Weak.h"
#include "game/pooling/GenericPoolElement.h"
#include "game/ui/ProgressBarUI.h"

namespace UI {

class ProgressBarSegment : public Pooling::GenericPoolElement {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_progressBar", &ProgressBarSegment::_progressBar);
    }

    // Segments are never reclaimed by the auto pooler's sweep: their bar decides when they go.
    bool IsAvailable() const override { return false; }
    // Deactivates it and hands it to its pool whether or not it counts as commissioned: a bar that
    // lets a segment go must never leave it showing (a pool set holds an element once, so a second
    // return changes nothing).
    void Decommission() override;

    void SetValue(float fillAmount, bool isInstant);
    // Parents it under `parent` last among its siblings, with no offset, turn or scale of its own.
    void AttachTo(Engine::Transform& parent);
    ProgressBarUI* Bar() const { return _progressBar.Get(); }

private:
    Engine::Weak<ProgressBarUI> _progressBar;
};

} // namespace UI
