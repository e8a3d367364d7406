#pragma once
// A bar made of pooled segments, each filled on its own: "3 of 5" as five pieces.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "game/ui/ProgressBarSegment.h"

#include <vector>

namespace UI {

class ProgressBarMultiSegmentUI : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_content", &ProgressBarMultiSegmentUI::_content)
            .Field("_segmentPrefab", &ProgressBarMultiSegmentUI::_segmentPrefab);
    }

    // The parts, for bars built in code.
    void SetParts(Engine::GameObject* content, const Engine::Data::Template* segmentPrefab) {
        _content.Reset(content);
        _segmentPrefab = segmentPrefab;
    }
    // Leaves exactly `segmentCount` empty segments, taking missing ones from the pool and returning
    // the extra ones.
    void SetSegmentCount(int segmentCount);
    // Fills the first `segmentCount` segments (as far as they exist) and empties the rest.
    void FillFirst(int segmentCount, bool fillInstant, bool fillInstantZero);

    int SegmentCount() const { return static_cast<int>(_segments.size()); }
    ProgressBarSegment* Segment(int index) const { return _segments[static_cast<std::size_t>(index)].Get(); }

private:
    Engine::Weak<Engine::GameObject> _content;
    const Engine::Data::Template* _segmentPrefab = nullptr;
    std::vector<Engine::Weak<ProgressBarSegment>> _segments;
};

} // namespace UI
