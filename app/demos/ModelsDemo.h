#pragma once
// Components of the demo_models scene: turntables that turn the model set round.
#include "engine/core/Component.h"

namespace Demos {

// Turns its object about the vertical axis at "_degreesPerSecond".
class Turntable : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_degreesPerSecond", &Turntable::_degreesPerSecond);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }

private:
    void Update() override;

    float _degreesPerSecond = 30.0f;
};

void RegisterModelsDemo();

} // namespace Demos
