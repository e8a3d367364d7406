#pragma once
// One star of the rate-us popup: lit or unlit; a click flips it and reports its index to the
// popup, which then lights every star up to it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"

namespace UI::RateUs {

class StarButton : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_enabledGO", &StarButton::_enabledGO)
            .Field("_disabledGO", &StarButton::_disabledGO)
            .Field("_button", &StarButton::_button);
    }
    Engine::Result<void> Validate() const;

    // `onPressed` must outlive the star or be replaced (null: report nowhere) before it goes; the
    // popup that owns the stream does so when it is destroyed.
    void Init(int index, Engine::Stream<int>* onPressed);
    void ToggleState(bool state, bool sendEvent);

    bool State() const { return _state; }
    int Index() const { return _index; }
    Engine::UI::Button* GetButton() const { return _button.Get(); }

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::GameObject> _enabledGO;
    Engine::Weak<Engine::GameObject> _disabledGO;
    Engine::Weak<Engine::UI::Button> _button;
    int _index = 0;
    Engine::Stream<int>* _onPressed = nullptr;
    bool _state = false;
};

} // namespace UI::RateUs
