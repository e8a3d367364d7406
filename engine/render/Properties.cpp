/*
 * Interns shader property names as small integer ids and keeps each set's values in a flat list.
 * Names and ids live in one process-wide registry reached through R(), which PropertyToId fills
 * and PropertyName reads back. The Prop functions cache their ids in static locals, and the typed
 * setters of PropertySet all go through Set, while the getters go through Find.
 */
#include "engine/render/Properties.h"

#include <unordered_map>

namespace Engine::Render {
namespace {

// The two members are inverses: an id is its name's index in Names, so names are only appended,
// never removed or reordered.
struct Registry {
    std::unordered_map<std::string, PropertyId> Ids;
    std::vector<std::string> Names;
};

// Built on the first call, so a static initialiser in another file can already ask for ids.
Registry& R() {
    static Registry r;
    return r;
}

} // namespace

PropertyId PropertyToId(std::string_view name) {
    Registry& r = R();
    auto it = r.Ids.find(std::string(name));
    if (it != r.Ids.end()) {
        return it->second;
    }
    // The next free index becomes the id: the first name gets 0, the third gets 2. Take it before
    // the append, or it would be one too high.
    const auto id = static_cast<PropertyId>(r.Names.size());
    r.Names.emplace_back(name);
    r.Ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(PropertyId id) {
    // A static, because the function returns a reference and needs an empty string that outlives
    // the call.
    static const std::string none;
    const Registry& r = R();
    if (id < 0 || static_cast<std::size_t>(id) >= r.Names.size()) {
        return none;
    }
    return r.Names[static_cast<std::size_t>(id)];
}

namespace Prop {
// The static local runs the lookup on the first call only; later calls return the stored id
// without hashing.
#define SH_PROPERTY(fn, name)                                                                                \
    PropertyId fn() {                                                                                        \
        static const PropertyId id = PropertyToId(name);                                                     \
        return id;                                                                                           \
    }
SH_PROPERTY(Color, "_Color")
SH_PROPERTY(MainTex, "_MainTex")
SH_PROPERTY(MainTexST, "_MainTex_ST")
SH_PROPERTY(DissolveAmount, "_DissolveAmount")
SH_PROPERTY(EdgeColor, "_EdgeColor")
SH_PROPERTY(EdgeWidth, "_EdgeWidth")
SH_PROPERTY(Intensity, "_Intensity")
SH_PROPERTY(ScrollSpeed, "_ScrollSpeed")
SH_PROPERTY(TopColor, "_TopColor")
SH_PROPERTY(HorizonColor, "_HorizonColor")
SH_PROPERTY(BottomColor, "_BottomColor")
SH_PROPERTY(Exponent, "_Exponent")
SH_PROPERTY(EmissionColor, "_EmissionColor")
#undef SH_PROPERTY
} // namespace Prop

// Replaces in place when the id is present, so a set holds at most one entry per id and Find can
// stop at its first match.
void PropertySet::Set(PropertyId id, PropertyValue value) {
    for (Entry& e : _entries) {
        if (e.Id == id) {
            e.Value = value;
            return;
        }
    }
    _entries.push_back(Entry{id, value});
}

void PropertySet::SetFloat(PropertyId id, float value) {
    Set(id, PropertyValue{PropertyType::Float, glm::vec4(value, 0.0f, 0.0f, 0.0f), {}});
}
void PropertySet::SetColor(PropertyId id, glm::vec4 color) {
    Set(id, PropertyValue{PropertyType::Color, color, {}});
}
void PropertySet::SetVector(PropertyId id, glm::vec4 vector) {
    Set(id, PropertyValue{PropertyType::Vector, vector, {}});
}
void PropertySet::SetTexture(PropertyId id, TextureHandle texture) {
    Set(id, PropertyValue{PropertyType::Texture, glm::vec4(0.0f), texture});
}

const PropertyValue* PropertySet::Find(PropertyId id) const {
    for (const Entry& e : _entries) {
        if (e.Id == id) {
            return &e.Value;
        }
    }
    return nullptr;
}

// The fallback covers a missing entry only. The stored type isn't checked: a colour gives its red,
// a texture gives 0.
float PropertySet::GetFloat(PropertyId id, float fallback) const {
    const PropertyValue* v = Find(id);
    return v != nullptr ? v->Vector.x : fallback;
}

glm::vec4 PropertySet::GetVector(PropertyId id, glm::vec4 fallback) const {
    const PropertyValue* v = Find(id);
    return v != nullptr ? v->Vector : fallback;
}

TextureHandle PropertySet::GetTexture(PropertyId id) const {
    const PropertyValue* v = Find(id);
    return v != nullptr ? v->Texture : TextureHandle{};
}

} // namespace Engine::Render
