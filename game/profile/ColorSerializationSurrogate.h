#pragma once
// Writes a colour as its four float components "r", "g", "b", "a", in that order. The profile
// registers it although PlayerData holds no colour.
#include "game/profile/SurrogateSelector.h"

#include <glm/vec4.hpp>

namespace Profile::Surrogates {

// The engine keeps colours as RGBA glm::vec4.
using Color = glm::vec4;

class ColorSerializationSurrogate final : public ISerializationSurrogate<Color> {
public:
    static constexpr const char* R = "r";
    static constexpr const char* G = "g";
    static constexpr const char* B = "b";
    static constexpr const char* A = "a";

    void GetObjectData(const Color& color, Nrbf::SerializationInfo& info) const override;
    std::optional<Color> SetObjectData(const Nrbf::SerializationInfo& info) const override;
};

} // namespace Profile::Surrogates
