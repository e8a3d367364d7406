/*
 * Turns rig JSON into a Skeleton. The Reader remembers the first bad field while parsing carries
 * on with defaults, and Skeleton::Create then checks the bone list as a whole. Either kind of
 * failure leaves through Finish, which puts the source name in front.
 */
#include "engine/animation/AssetLoader.h"
#include "engine/animation/internal/Fields.h"

namespace Engine::Animation {

using namespace Fields;

Result<std::unique_ptr<Skeleton>> ParseSkeleton(std::string_view text, std::string_view source) {
    Reader r;
    const Node root = r.ParseObject(text);
    r.CheckKeys(root, {"name", "bones"}, "");
    const std::string name = r.String(r.Member(root, "name", ""), "name");
    const std::vector<Node>& bones = r.Array(r.Member(root, "bones", ""), "bones");
    std::vector<BoneDef> defs;
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string field = Index("bones", i);
        const Node& bone = r.Object(bones[i], field);
        r.CheckKeys(bone, {"path", "position", "rotation"}, field);
        BoneDef def;
        def.Path = r.String(r.Member(bone, "path", field), Join(field, "path"));
        // Position and rotation are optional; an absent one keeps the default of BoneTransform.
        if (const Node* p = OptionalMember(bone, "position")) {
            def.Rest.Position = r.Vec3(*p, Join(field, "position"));
        }
        if (const Node* rotation = OptionalMember(bone, "rotation")) {
            def.Rest.Rotation = QuatFromEulerDegrees(r.Vec3(*rotation, Join(field, "rotation")));
        }
        defs.push_back(std::move(def));
    }
    // Stop before Create: after a bad field the definitions may hold defaults, which must not
    // become a rig.
    if (r.Failed()) {
        return r.Finish<std::unique_ptr<Skeleton>>(source, nullptr);
    }
    auto skeleton = Skeleton::Create(name, std::move(defs));
    if (!skeleton) {
        // The field is empty because Create's message already names it, as in "bones[3].path".
        r.Fail("", skeleton.Error());
        return r.Finish<std::unique_ptr<Skeleton>>(source, nullptr);
    }
    return r.Finish(source, std::make_unique<Skeleton>(std::move(skeleton.Value())));
}

} // namespace Engine::Animation
