#pragma once
// Gives a medium haptic pulse whenever the button on its own object is clicked (silent while
// vibration is off in the profile: the platform's switch mutes every pulse).
#include "engine/core/Component.h"
#include "engine/core/Result.h"

namespace UI::Control {

class VibroResponseBtn : public Engine::Component {
public:
    template <class B>
    static void Describe(B&) {}
    Engine::Result<void> Validate() const;

protected:
    void Awake() override;
};

} // namespace UI::Control
