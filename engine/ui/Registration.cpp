/*
 * Ties each interface component type to the text name it has in the data registry, and sets up the
 * loading of font files.
 */
#include "engine/ui/Registration.h"

#include "engine/data/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

void RegisterTypes() {
    using Data::Registry;
    Registry::RegisterComponent<Canvas>("Canvas");
    Registry::RegisterComponent<RectTransform>("RectTransform");
    Registry::RegisterComponent<Image>("Image");
    Registry::RegisterComponent<Text>("Text");
    Registry::RegisterComponent<Button>("Button");
    Registry::RegisterComponent<CanvasGroup>("CanvasGroup");
    Registry::RegisterComponent<EventSystem>("EventSystem");
    // Font is an asset, not a component, so it registers a loader instead of a component name.
    Font::RegisterLoader();
}

} // namespace Engine::UI
