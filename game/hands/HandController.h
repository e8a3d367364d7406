#pragma once
// What the powers controller knows of a hand: the power id it serves, a reset, and control on or
// off. Created, it resets (control off).
#include "engine/core/Component.h"

#include <string>

namespace Hands {

class HandController : public Engine::Component {
public:
    virtual const std::string& HandId() const = 0;
    virtual void ResetToInitialState();
    // Switching to the state it is already in does nothing.
    virtual void ToggleControl(bool state) = 0;

protected:
    void Awake() override;
};

} // namespace Hands
