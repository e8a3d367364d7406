/*
 * Named RGBA constants for the model builders, with channels from 0 to 1 and alpha 1 throughout.
 * Builders set them on geometry or put them in a style; transparency, as on the souls, comes from
 * the material instead. Being inline constexpr, they can be included from many source files
 * without clashing definitions.
 */
#pragma once
// The colours of the game's look: the element colours (as the game's palette has them) and the
// flat colours of characters and props.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ModelGen::Colors {

inline constexpr glm::vec4 Fire{1.0f, 0.45f, 0.05f, 1.0f};
inline constexpr glm::vec4 Water{0.1f, 0.5f, 1.0f, 1.0f};
inline constexpr glm::vec4 Electricity{0.65f, 0.95f, 1.0f, 1.0f};
inline constexpr glm::vec4 Dark{0.35f, 0.1f, 0.55f, 1.0f};
inline constexpr glm::vec4 Laser{1.0f, 0.08f, 0.08f, 1.0f};

// The defaults of a body style; changing one recolours every character that doesn't override it.
inline constexpr glm::vec4 SkinTone{0.86f, 0.66f, 0.52f, 1.0f};
inline constexpr glm::vec4 Cloth{0.78f, 0.78f, 0.76f, 1.0f}; // light, so a tint shows on it
inline constexpr glm::vec4 Trousers{0.27f, 0.29f, 0.36f, 1.0f};
inline constexpr glm::vec4 Boots{0.24f, 0.16f, 0.1f, 1.0f};
inline constexpr glm::vec4 Belt{0.16f, 0.12f, 0.09f, 1.0f};
inline constexpr glm::vec4 Eyes{0.08f, 0.06f, 0.06f, 1.0f};
inline constexpr glm::vec4 Hair{0.3f, 0.2f, 0.12f, 1.0f};

inline constexpr glm::vec4 Steel{0.62f, 0.65f, 0.7f, 1.0f};
inline constexpr glm::vec4 SteelDark{0.36f, 0.38f, 0.42f, 1.0f};
// Lighter than both steels above, so the faces opened by a cut stand out from the worn outside.
inline constexpr glm::vec4 SteelCut{0.8f, 0.82f, 0.85f, 1.0f};

inline constexpr glm::vec4 WoodLight{0.72f, 0.5f, 0.28f, 1.0f};
inline constexpr glm::vec4 Wood{0.58f, 0.38f, 0.2f, 1.0f};
inline constexpr glm::vec4 WoodDark{0.4f, 0.25f, 0.13f, 1.0f};
// The cap colour for cut wood, paler than the three surface tones for the same reason.
inline constexpr glm::vec4 WoodCut{0.86f, 0.7f, 0.48f, 1.0f};

inline constexpr glm::vec4 Gold{1.0f, 0.78f, 0.18f, 1.0f};
inline constexpr glm::vec4 GoldDark{0.8f, 0.55f, 0.1f, 1.0f};
inline constexpr glm::vec4 Royal{0.42f, 0.16f, 0.62f, 1.0f};
inline constexpr glm::vec4 Cape{0.75f, 0.1f, 0.14f, 1.0f};

inline constexpr glm::vec4 HydrantRed{0.86f, 0.12f, 0.09f, 1.0f};
inline constexpr glm::vec4 HydrantDark{0.6f, 0.07f, 0.06f, 1.0f};
inline constexpr glm::vec4 WarningYellow{1.0f, 0.82f, 0.1f, 1.0f};
inline constexpr glm::vec4 WarningBlack{0.1f, 0.1f, 0.1f, 1.0f};

inline constexpr glm::vec4 Stone{0.52f, 0.5f, 0.48f, 1.0f};
inline constexpr glm::vec4 StoneCut{0.68f, 0.66f, 0.62f, 1.0f};
inline constexpr glm::vec4 Leaves{0.25f, 0.55f, 0.22f, 1.0f};
inline constexpr glm::vec4 LeavesDark{0.17f, 0.42f, 0.17f, 1.0f};
inline constexpr glm::vec4 Bark{0.42f, 0.28f, 0.17f, 1.0f};

inline constexpr glm::vec4 Plaster{0.86f, 0.8f, 0.7f, 1.0f};
inline constexpr glm::vec4 Brick{0.7f, 0.34f, 0.25f, 1.0f};
inline constexpr glm::vec4 Window{0.25f, 0.36f, 0.48f, 1.0f};
inline constexpr glm::vec4 Roof{0.55f, 0.2f, 0.16f, 1.0f};

// Drops alpha, for places that take a plain three-part colour. It is constexpr, so it also works
// in constants.
inline constexpr glm::vec3 Rgb(const glm::vec4& c) {
    return {c.r, c.g, c.b};
}

} // namespace ModelGen::Colors
