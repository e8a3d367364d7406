#include "engine/render/MeshAsset.h"

namespace Engine::Render {

MeshBuildResult MeshAsset::Build() const {
    MeshBuildResult result = BuildMesh(MeshDescription{_positions, _indices, _normals, _uvs});
    if (!result.Ok()) {
        result.Error = Path() + ": " + result.Error;
    }
    return result;
}

} // namespace Engine::Render
