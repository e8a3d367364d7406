/*
 * Rewrites a text with the level number after each level generation, falling back to the Text on
 * its own object when none is set.
 */
#include "game/screens/LevelNumberLabel.h"

#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/screens/ScreenChecks.h"
#include "game/utility/StringCache.h"

namespace UI::Screens {

void LevelNumberLabel::Awake() {
    if (!_text) {
        _text.Reset(Owner().GetComponent<Engine::UI::Text>());
    }
    Own(Data::Hub::LevelGenerationCompleted.Subscribe([this](const Data::Levels::LevelMetaData& m) {
        if (Engine::UI::Text* text = _text.Get()) {
            // Index 0 reads "Level 1" with the default format.
            text->SetText(
                FormatHeadline(_format, Utility::StringCache::CachedString(m.VisualLevelIndex + 1)));
        }
    }));
}

} // namespace UI::Screens
