// Feeds arbitrary bytes to the .glb reader. Whatever it accepts must hold together: indices and
// joints inside their lists, one value per key time, a skin's matrices per joint.
#include "engine/render/ModelAsset.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborts in every build, where an assert would vanish under NDEBUG.
void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto model = Engine::Render::ReadGlb(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!model.Ok()) {
        Check(!model.Error().empty());
        return 0;
    }
    const Engine::Render::ModelData& m = model.Value();
    for (const auto& mesh : m.Meshes) {
        for (const auto& p : mesh.Primitives) {
            const std::size_t vertices = p.Mesh.Positions.size();
            // Whole triangles only: 7 indices leave a remainder of 1 and abort.
            Check(p.Mesh.Indices.size() % 3 == 0);
            for (std::uint32_t i : p.Mesh.Indices) {
                Check(i < vertices);
            }
            Check(p.Mesh.Normals.size() == vertices && p.Mesh.Uvs.size() == vertices);
            // Compared with each other, not with `vertices`, so an unskinned primitive passes with
            // both lists empty.
            Check(p.Mesh.Joints.size() == p.Mesh.Weights.size());
            for (const auto& j : p.Mesh.Joints) {
                for (int k = 0; k < 4; ++k) {
                    // Joint indices are stored as floats; not-a-number fails both comparisons and
                    // so aborts too.
                    Check(j[k] >= 0.0f && j[k] < static_cast<float>(Engine::Render::MaxSkinJoints));
                }
            }
        }
    }
    for (const auto& node : m.Nodes) {
        // The casts keep the comparison signed, so a negative index passes as "none"; against an
        // unsigned size, -1 would turn into a huge number and abort.
        Check(node.Mesh < static_cast<int>(m.Meshes.size()) && node.Skin < static_cast<int>(m.Skins.size()));
    }
    for (const auto& skin : m.Skins) {
        Check(skin.InverseBind.size() == skin.Joints.size() && skin.JointPaths.size() == skin.Joints.size());
    }
    for (const auto& animation : m.Animations) {
        for (const auto& channel : animation.Channels) {
            // Sampling comes after this check, so it gets at least one key and a value for each.
            // Its result is dropped: the call is made only to see that it survives.
            Check(!channel.Times.empty() && channel.Times.size() == channel.Values.size());
            (void)Engine::Render::SampleChannel(channel, animation.Duration * 0.5f);
        }
    }
    return 0;
}
