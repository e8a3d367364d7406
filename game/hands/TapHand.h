#pragma once
// A hand that acts on a tap: the world ray through the tapped screen point. No power uses one
// yet; the contract stands for hands to come.
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

#include <string>

namespace Hands {

class TapHand : public Engine::Component {
public:
    virtual const std::string& Id() const = 0;
    virtual void Tap(const Engine::Render::Ray& ray) = 0;
};

} // namespace Hands
