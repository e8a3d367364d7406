/*
 * Keeps weak references to pooled segments in display order and grows or shrinks the list to a
 * requested count. SetSegmentCount decides how many there are; FillFirst then only changes their
 * values.
 */
#include "game/ui/ProgressBarMultiSegmentUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/pooling/PoolingExt.h"

namespace UI {

void ProgressBarMultiSegmentUI::SetSegmentCount(int segmentCount) {
    // A negative count acts as zero and returns every segment.
    segmentCount = std::max(segmentCount, 0);
    // Segments destroyed behind our back (a scene tear-down) are forgotten first.
    std::erase_if(_segments, [](const Engine::Weak<ProgressBarSegment>& s) { return !s; });
    Engine::GameObject* content = _content.Get();
    Engine::Transform& parent = content != nullptr ? content->GetTransform() : GetTransform();
    while (static_cast<int>(_segments.size()) < segmentCount) {
        ProgressBarSegment* segment = Pooling::PoolingExt::Pool<ProgressBarSegment>(_segmentPrefab);
        if (segment == nullptr) {
            break; // the pool logged why; keep what we have rather than loop
        }
        segment->SetValue(0.0f, true);
        segment->AttachTo(parent);
        _segments.emplace_back(segment);
    }
    // The pool may have run short, so this stops at the smaller count. Segments kept from an
    // earlier call are emptied here too.
    for (int i = 0; i < std::min(segmentCount, SegmentCount()); ++i) {
        _segments[static_cast<std::size_t>(i)]->SetValue(0.0f, true);
    }
    // Runs from the back, so an erase never shifts an index still to be visited: going from 5 to 3
    // removes 4, then 3.
    for (int i = SegmentCount() - 1; i >= segmentCount; --i) {
        if (ProgressBarSegment* segment = _segments[static_cast<std::size_t>(i)].Get()) {
            segment->Decommission();
        }
        _segments.erase(_segments.begin() + i);
    }
}

void ProgressBarMultiSegmentUI::FillFirst(int segmentCount, bool fillInstant, bool fillInstantZero) {
    for (int i = 0; i < SegmentCount(); ++i) {
        ProgressBarSegment* segment = _segments[static_cast<std::size_t>(i)].Get();
        if (segment == nullptr) {
            // A segment destroyed since the last count change still holds its slot, so the others
            // keep their positions.
            continue;
        }
        if (i < segmentCount) {
            segment->SetValue(1.0f, fillInstant);
        } else {
            segment->SetValue(0.0f, fillInstantZero);
        }
    }
}

} // namespace UI
