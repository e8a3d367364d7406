/*
 * Turns a *.glb file into a ModelAsset and answers lookups on the parsed data. The registered
 * loader reads the bytes, parses them with ReadGlb and moves the result into the asset. The
 * lookups are linear scans that return an index into the model's lists, or -1 when nothing
 * matches; with duplicate names the first wins.
 */
#include "engine/render/ModelAsset.h"

#include "engine/data/AssetDatabase.h"

namespace Engine::Render {
namespace {

Result<std::unique_ptr<Data::Asset>> LoadModel(const std::string& path) {
    using R = Result<std::unique_ptr<Data::Asset>>;
    const Result<std::string> bytes = Data::AssetDatabase::ReadFile(path);
    if (!bytes) {
        return R::Failure(bytes.Error());
    }
    Result<ModelData> data = ReadGlb(bytes.Value());
    if (!data) {
        // ReadGlb sees only bytes, so the path is put in front of its error here.
        return R::Failure(path + ": " + data.Error());
    }
    return R::Success(std::make_unique<ModelAsset>(std::move(data.Value())));
}

} // namespace

int ModelAsset::FindMesh(std::string_view name) const {
    for (std::size_t i = 0; i < _data.Meshes.size(); ++i) {
        if (_data.Meshes[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ModelAsset::SkinOf(int mesh) const {
    for (const ModelNode& node : _data.Nodes) {
        // A node that shows the mesh without a skin is passed over, so a later skinned node can
        // still answer.
        if (node.Mesh == mesh && node.Skin >= 0) {
            return node.Skin;
        }
    }
    return -1;
}

int ModelAsset::FindAnimation(std::string_view name) const {
    for (std::size_t i = 0; i < _data.Animations.size(); ++i) {
        if (_data.Animations[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RegisterModelLoader() {
    Data::AssetDatabase::RegisterLoader(".glb", LoadModel);
}

} // namespace Engine::Render
