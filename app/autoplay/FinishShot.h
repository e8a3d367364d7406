#pragma once
// Writes one picture of the finish celebration: a moment after FinishAnimationStarted (once the
// finish camera has taken the view and the confetti is out), at the end of that frame, the drawn
// frame goes to a PNG. For checking the finish by eye and in end-to-end runs; needs GL. The 3D
// scene is not drawn before the finish starts (everything else runs as ever), so the run goes at
// about headless speed.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace App {

class FinishShot : public Engine::Component {
public:
    // Game seconds between the start of the celebration and the picture.
    static constexpr float Delay = 1.2f;

    void Configure(std::string path);
    bool Written() const { return _written; }

private:
    void Awake() override;
    Engine::Routine TakeShot();

    std::string _path;
    bool _pending = false;
    bool _written = false;
};

} // namespace App
