#pragma once
// Meshes as data files, so scenes and templates refer to them by path.
//
// Mesh file: {"type": "Mesh", "_positions": [x, y, z, ...], "_indices": [...],
//   "_normals": [...] (optional), "_uvs": [...] (optional)}; see MeshDescription. A list that doesn't
// make a mesh fails the file's load.
#include "engine/data/Asset.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace Engine::Render {

class MeshAsset : public Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_positions", &MeshAsset::_positions)
            .Field("_indices", &MeshAsset::_indices)
            .Field("_normals", &MeshAsset::_normals)
            .Field("_uvs", &MeshAsset::_uvs);
    }

    Result<MeshData> Build() const;
    Result<void> Validate() const;

private:
    std::vector<float> _positions;
    std::vector<std::uint32_t> _indices;
    std::vector<float> _normals;
    std::vector<float> _uvs;
};

} // namespace Engine::Render
