/*
 * Three small components keep a UI scene moving without any input. Each resolves its references in
 * Start, logs an error and stays idle if one is missing, and otherwise runs on callbacks or a
 * routine.
 */
#include "app/demos/UiDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/utility/StringCache.h"

namespace Demos {

void FadePingPong::Start() {
    UI::ABCanvasFader* fader = _fader.Get();
    if (fader == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    // Both subscriptions exist before the first DoB, so even an arrival reported straight away
    // would find its listener.
    Own(fader->BReached().Subscribe([fader] { fader->DoA(); }));
    Own(fader->AReached().Subscribe([fader] { fader->DoB(); }));
    fader->DoB();
}

void BarLoop::Start() {
    if (!_bar) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    Fill();
}

void BarLoop::Fill() {
    UI::ProgressBarUI* bar = _bar.Get();
    if (bar == nullptr) {
        return;
    }
    bar->ProgressChanged(0.0f, true);
    // The callback calls Fill again, so the bar itself drives the loop. Each round looks the bar
    // up anew and ends the loop once it is gone.
    bar->ProgressChanged(1.0f, [this] { Fill(); });
}

void ClickCounter::Start() {
    Engine::UI::Button* button = _button.Get();
    if (button == nullptr || !_counter) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    Own(button->OnClick().Subscribe([this] {
        ++_clicks;
        if (Engine::UI::Text* text = _counter.Get()) {
            text->SetText(Utility::StringCache::GetString(std::int64_t{_clicks}));
        }
    }));
    if (_autoTapInterval > 0.0f) {
        StartRoutine(AutoTap());
    }
}

Engine::Routine ClickCounter::AutoTap() {
    for (;;) {
        co_await Engine::WaitForSeconds(_autoTapInterval);
        // Looked up again after each wait, since either may have gone meanwhile; a missing one
        // skips this tap and the loop goes on.
        Engine::UI::Button* button = _button.Get();
        Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
        const auto* rect =
            button != nullptr ? button->Owner().GetComponent<Engine::UI::RectTransform>() : nullptr;
        if (events != nullptr && rect != nullptr) {
            const glm::vec2 centre = rect->ScreenRect().Center();
            // The count isn't touched here: it rises through the OnClick subscription, like a real
            // click.
            events->Press(0, centre);
            events->Release(0, centre);
        }
    }
}

void RegisterUiDemo() {
    Engine::Data::Registry::RegisterComponent<FadePingPong>("FadePingPong");
    Engine::Data::Registry::RegisterComponent<BarLoop>("BarLoop");
    Engine::Data::Registry::RegisterComponent<ClickCounter>("ClickCounter");
}

} // namespace Demos
