#pragma once
// Small hand-made models for the loader and skinning tests.
#include "tests/support/GlbWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ModelFixtures {

using Testing::GlbWriter;

// A strip one unit wide and two tall in XY facing +Z, three rows of two vertices at y = 0, 1, 2, on
// a skin of two joints: "Root" at the origin and its child "Tip" one unit up. The bottom row
// follows Root, the top row Tip, the middle row both by half. Red vertex colours (bytes), uvs,
// 16-bit indices and a material with a base colour and an emissive colour.
inline std::string SkinnedStrip(const std::string& rootName = "Root") {
    GlbWriter w;
    const int positions =
        w.Accessor<float>({-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 1, 0, 0.5f, 1, 0, -0.5f, 2, 0, 0.5f, 2, 0},
                          GlbWriter::Float, "VEC3", R"("min": [-0.5, 0, 0], "max": [0.5, 2, 0])");
    const int normals =
        w.Accessor<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, GlbWriter::Float, "VEC3");
    const int uvs = w.Accessor<float>({0, 0, 1, 0, 0, 0.5f, 1, 0.5f, 0, 1, 1, 1}, GlbWriter::Float, "VEC2");
    const int colors = w.Accessor<std::uint8_t>(
        {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255},
        GlbWriter::UByte, "VEC4", R"("normalized": true)");
    const int joints = w.Accessor<std::uint8_t>(
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, GlbWriter::UByte, "VEC4");
    // The middle row's weights sum to 2: the loader normalises them.
    const int weights = w.Accessor<float>(
        {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, GlbWriter::Float, "VEC4");
    const int indices =
        w.Accessor<std::uint16_t>({0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}, GlbWriter::UShort, "SCALAR");
    const int inverseBind = w.Accessor<float>(
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
        GlbWriter::Float, "MAT4");
    const auto n = [](int i) { return std::to_string(i); };
    w.Set("materials", R"([{"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1, 1]},
                          "emissiveFactor": [0.1, 0.2, 0.3]}])");
    w.Set("meshes", R"([{"name": "Strip", "primitives": [{"attributes": {"POSITION": )" + n(positions) +
                        R"(, "NORMAL": )" + n(normals) + R"(, "TEXCOORD_0": )" + n(uvs) + R"(, "COLOR_0": )" +
                        n(colors) + R"(, "JOINTS_0": )" + n(joints) + R"(, "WEIGHTS_0": )" + n(weights) +
                        R"(}, "indices": )" + n(indices) + R"(, "material": 0}]}])");
    w.Set("nodes", R"([{"name": "Body", "mesh": 0, "skin": 0}, {"name": ")" + rootName +
                       R"(", "children": [2]}, {"name": "Tip", "translation": [0, 1, 0]}])");
    w.Set("skins",
          R"([{"name": "StripSkin", "joints": [1, 2], "inverseBindMatrices": )" + n(inverseBind) + "}]");
    w.Set("scenes", R"([{"nodes": [0, 1]}])");
    return w.Build();
}

} // namespace ModelFixtures
