#pragma once
// The root of an interface tree: a screen overlay drawn after the 3D scene, scaled from a reference
// resolution. The scale factor blends matching the width and matching the height on a log scale
// (match 0 follows the width, 1 the height, 0.5 halfway), so a layout made for 1080x1920 keeps its
// proportions on other screens. Its rectangle is the whole screen, in canvas units.
//
// Canvases draw in order of their sorting order (ties: the one enabled first draws first), and the
// one drawn last is hit first.
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace Engine::UI {

class Canvas : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_referenceResolution", &Canvas::_referenceResolution)
            .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
            .Field("_sortingOrder", &Canvas::_sortingOrder);
    }

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit for the current screen (Platform::Screen).
    float ScaleFactor() const;
    // The screen in canvas units.
    glm::vec2 Size() const;
    // The layout children are anchored in: the whole screen, lower-left origin.
    RectLayout RootLayout() const;

    // Scale for a screen of this size (the pure function behind ScaleFactor).
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

private:
    void OnEnable() override;
    void OnDisable() override;

    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
};

} // namespace Engine::UI
