#include "engine/animation/AssetLoader.h"
#include "engine/animation/internal/LoadGuard.h"

namespace Engine::Animation {

using namespace Fields;

Result<std::shared_ptr<const Skeleton>> ParseSkeleton(std::string_view text, std::string_view source) {
    return Guard<std::shared_ptr<const Skeleton>>(source, [&] {
        const Node root = ParseObject(text);
        CheckKeys(root, {"name", "bones"}, "");
        const std::string name = String(Member(root, "name", ""), "name");
        const Node& bones = Array(Member(root, "bones", ""), "bones");
        std::vector<BoneDef> defs;
        for (size_t i = 0; i < bones.Items.size(); ++i) {
            const std::string field = Index("bones", i);
            const Node& bone = Object(bones.Items[i], field);
            CheckKeys(bone, {"path", "position", "rotation"}, field);
            BoneDef def;
            def.Path = String(Member(bone, "path", field), Join(field, "path"));
            if (const Node* p = OptionalMember(bone, "position")) {
                def.Rest.Position = Vec3(*p, Join(field, "position"));
            }
            if (const Node* r = OptionalMember(bone, "rotation")) {
                def.Rest.Rotation = QuatFromEulerDegrees(Vec3(*r, Join(field, "rotation")));
            }
            defs.push_back(std::move(def));
        }
        auto skeleton = Skeleton::Create(name, std::move(defs));
        if (!skeleton) {
            Fail("", skeleton.Error());
        }
        return std::make_shared<const Skeleton>(std::move(skeleton.Value()));
    });
}

Result<std::shared_ptr<const Skeleton>> LoadSkeleton(const std::filesystem::path& file) {
    return LoadFile<std::shared_ptr<const Skeleton>>(file, ParseSkeleton);
}

} // namespace Engine::Animation
