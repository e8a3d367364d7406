#pragma once
// The clicks and pointer-downs of every hand panel as one pair of streams, for those who don't
// care which hand was touched (soul taps, tap hands).
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "game/hands/HandInput.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Hands {

class FullScreenInput : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_inputs", &FullScreenInput::_inputs);
    }
    Engine::Result<void> Validate() const;

    Engine::Stream<glm::vec2> Click;
    Engine::Stream<glm::vec2> PointerDown;

protected:
    void Awake() override;

private:
    std::vector<Engine::Weak<HandInput>> _inputs;
};

} // namespace Hands
