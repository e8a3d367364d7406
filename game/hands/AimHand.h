#pragma once
// A hand driven by an aim hand controller: StartAiming when a held finger begins to aim, TakeAim
// once per fixed step while it aims, EndAiming when it stops (also when control goes off while
// not aiming). The power hands derive from it.
#include "engine/core/Component.h"

#include <string>

namespace Hands {

class Aim;

class AimHand : public Engine::Component {
public:
    // The power id this hand serves.
    virtual const std::string& Id() const = 0;
    // Back to the rest pose: local position and rotation zero.
    virtual void ResetToInitialState();
    virtual void StartAiming(Aim& aim) = 0;
    virtual void EndAiming(Aim& aim) = 0;
    virtual void TakeAim(Aim& aim, float deltaTime) = 0;
};

} // namespace Hands
