/*
 * Connects the render types to the data registry under the names that data uses for them.
 * RegisterTypes sets up the texture and model loaders, then the assets, then the components. The
 * codec specialised here lets the particle fields of type MinMax be read from either a number or a
 * pair.
 */
#include "engine/render/Registration.h"

#include "engine/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnumNames.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace Engine::Data {

// Particle start values: a number (constant) or [min, max] (range).
template <>
struct FieldCodec<Render::MinMax> {
    // Declared ahead of RegisterTypes because a specialisation must be visible before the first
    // use that would instantiate the general template.
    static bool Read(const Node& n, Render::MinMax& out, LoadContext& ctx);
};

// Writes `out` only on success, so a rejected value leaves the field as it was. For example, 3
// gives Constant(3), [2, 5] gives Range(2, 5), and [5, 2] fails.
bool FieldCodec<Render::MinMax>::Read(const Node& n, Render::MinMax& out, LoadContext& ctx) {
    if (n.Type == Node::Kind::Number) {
        float value = 0.0f;
        if (!FieldCodec<float>::Read(n, value, ctx)) {
            return false;
        }
        out = Render::MinMax::Constant(value);
        return true;
    }
    glm::vec2 range{0.0f};
    if (n.Type != Node::Kind::Array) {
        return ctx.Fail("expected a number or [min, max], got " + std::string(Node::KindName(n.Type)));
    }
    // Fills both components through the pointer to x, relying on glm::vec2 storing x and y next to
    // each other.
    if (!ReadFloats<2>(n, &range.x, ctx)) {
        return false;
    }
    // Equal ends pass: [3, 3] is a valid range.
    if (range.x > range.y) {
        return ctx.Fail("the range's min is above its max");
    }
    out = Render::MinMax::Range(range.x, range.y);
    return true;
}

} // namespace Engine::Data

namespace Engine::Render {

// The type parameter and the string are independent, so renaming a class leaves data working while
// changing a string breaks data that uses it.
void RegisterTypes() {
    RegisterTextureLoaders();
    RegisterModelLoader();
    Data::Registry::RegisterAsset<MaterialAsset>("Material");
    Data::Registry::RegisterAsset<MeshAsset>("Mesh");
    Data::Registry::RegisterComponent<MeshRenderer>("MeshRenderer");
    Data::Registry::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Data::Registry::RegisterComponent<ModelRenderer>("ModelRenderer");
    Data::Registry::RegisterComponent<LineRenderer>("LineRenderer");
    Data::Registry::RegisterComponent<ParticleSystem>("ParticleSystem");
    Data::Registry::RegisterComponent<Camera>("Camera");
    Data::Registry::RegisterComponent<RenderSettings>("RenderSettings");
}

} // namespace Engine::Render
