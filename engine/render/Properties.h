#pragma once
// Named shader properties. A name is turned into a small integer id once (PropertyToId) and the
// id is used from then on, so per-frame code never hashes strings. A PropertySet is the value
// store shared by materials and per-renderer property blocks.
#include "engine/render/Handles.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render {

using PropertyId = int;

// The same name always gives the same id for the rest of the process. Not for per-frame paths.
PropertyId PropertyToId(std::string_view name);
// The name behind an id, or an empty string for an id never handed out.
const std::string& PropertyName(PropertyId id);

// Ids of the properties our shaders read.
namespace Prop {
PropertyId Color();          // "_Color", colour multiplied into the surface
PropertyId MainTex();        // "_MainTex", texture
PropertyId MainTexST();      // "_MainTex_ST", (tiling x, tiling y, offset x, offset y)
PropertyId DissolveAmount(); // "_DissolveAmount", 0 whole .. 1 burnt away
PropertyId EdgeColor();      // "_EdgeColor", glow at the dissolve edge
PropertyId EdgeWidth();      // "_EdgeWidth", width of that glow in dissolve units
PropertyId Intensity();      // "_Intensity", brightness factor of additive and line shaders
PropertyId ScrollSpeed();    // "_ScrollSpeed", texture scroll per second of the line shader
PropertyId TopColor();       // "_TopColor", sky zenith
PropertyId HorizonColor();   // "_HorizonColor", sky horizon, also the fog colour
PropertyId BottomColor();    // "_BottomColor", sky below the horizon
PropertyId Exponent();       // "_Exponent", how fast the sky leaves the horizon colour
PropertyId EmissionColor();  // "_EmissionColor", light a lit surface gives off itself
} // namespace Prop

enum class PropertyType { Float, Color, Vector, Texture };

struct PropertyValue {
    PropertyType Type = PropertyType::Float;
    glm::vec4 Vector{0.0f}; // a float lives in x
    TextureHandle Texture;
};

class PropertySet {
public:
    void SetFloat(PropertyId id, float value);
    void SetColor(PropertyId id, glm::vec4 color);
    void SetVector(PropertyId id, glm::vec4 vector);
    void SetTexture(PropertyId id, TextureHandle texture);

    // Null when the property was never set here. Valid until the set is next changed.
    const PropertyValue* Find(PropertyId id) const;
    bool Has(PropertyId id) const { return Find(id) != nullptr; }
    float GetFloat(PropertyId id, float fallback = 0.0f) const;
    glm::vec4 GetVector(PropertyId id, glm::vec4 fallback = glm::vec4(0.0f)) const;
    TextureHandle GetTexture(PropertyId id) const;

    void Clear() { _entries.clear(); }
    bool Empty() const { return _entries.empty(); }
    int Count() const { return static_cast<int>(_entries.size()); }

private:
    void Set(PropertyId id, PropertyValue value);
    struct Entry {
        PropertyId Id;
        PropertyValue Value;
    };
    std::vector<Entry> _entries;
};

} // namespace Engine::Render
