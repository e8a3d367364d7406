#pragma once
// Marks the object the game hears from, usually the main camera's. The audio scene takes the
// listener pose from the most recently enabled listener each frame; with none, the pose stays
// where it was.
#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
