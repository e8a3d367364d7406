/*
 * Turns the asset's lists into a mesh, and validates them by building that mesh once and
 * discarding it.
 */
#include "engine/render/MeshAsset.h"

namespace Engine::Render {

Result<MeshData> MeshAsset::Build() const {
    return BuildMesh(MeshDescription{_positions, _indices, _normals, _uvs});
}

Result<void> MeshAsset::Validate() const {
    if (const Result<MeshData> built = Build(); !built) {
        return Result<void>::Failure(built.Error());
    }
    return Result<void>::Success();
}

} // namespace Engine::Render
