#pragma once
// Element colours of the game's look, for demo content built in code.
#include <glm/vec4.hpp>

namespace Demos::Palette {

inline constexpr glm::vec4 Fire{1.0f, 0.45f, 0.05f, 1.0f};
inline constexpr glm::vec4 Water{0.1f, 0.5f, 1.0f, 1.0f};
inline constexpr glm::vec4 Electricity{0.65f, 0.95f, 1.0f, 1.0f};
inline constexpr glm::vec4 Dark{0.35f, 0.1f, 0.55f, 1.0f};
inline constexpr glm::vec4 Laser{1.0f, 0.08f, 0.08f, 1.0f};

} // namespace Demos::Palette
