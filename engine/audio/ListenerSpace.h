#pragma once
// The listener's pose and the conversion of world positions into its frame. Sources are handed to
// OpenAL relative to the listener, which lets a 2D/3D blend pull a source towards the listener's
// head: blend 0 plays centred and unattenuated, blend 1 fully placed in the world.
#include <glm/vec3.hpp>

namespace Engine::Audio {

class ListenerSpace {
public:
    // Forward and up need not be normalised; a degenerate pair (zero or parallel) keeps the last
    // good orientation so a camera glitch can't turn the mix into NaNs.
    void SetPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up);

    glm::vec3 Position() const { return _position; }
    glm::vec3 Forward() const { return _forward; }
    glm::vec3 Up() const { return _up; }

    // OpenAL's listener frame: +x right, +y up, -z ahead.
    glm::vec3 ToListener(glm::vec3 world, float spatialBlend) const;

private:
    glm::vec3 _position{0.0f};
    glm::vec3 _forward{0.0f, 0.0f, -1.0f};
    glm::vec3 _up{0.0f, 1.0f, 0.0f};
    glm::vec3 _right{1.0f, 0.0f, 0.0f};
};

} // namespace Engine::Audio
