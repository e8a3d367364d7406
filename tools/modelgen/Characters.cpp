// The humanoids: the enemy base and its heavy variant with their armour, the two souls and the
// finish character. All are skinned to the humanoid rig (faces +Z, left is +X) with its bind pose.
#include "tools/modelgen/Colors.h"
#include "tools/modelgen/Cut.h"
#include "tools/modelgen/ModelSet.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace ModelGen {

namespace {

// The middle of the head sphere in the bind pose.
constexpr glm::vec3 HeadCentre{0.0f, 1.725f, 0.01f};

// One set of proportions and colours that every body part and the armour read. Thickness scales
// with it but joint heights don't, so differently styled bodies still fit the same rig. The
// defaults are the plain humanoid; other looks start from them and override fields.
struct BodyStyle {
    float Bulk = 1.12f;     // thickness of limbs and torso
    float Shoulders = 1.0f; // width of the upper torso
    float Head = 1.0f;      // size of the head (and what sits on it)
    glm::vec4 Skin = Colors::SkinTone;
    glm::vec4 Shirt = Colors::Cloth;
    glm::vec4 Pants = Colors::Trousers;
    glm::vec4 Boots = Colors::Boots;
    glm::vec4 Belt = Colors::Belt;
    glm::vec4 Eyes = Colors::Eyes;
    glm::vec4 Hair = Colors::Hair;
};

// Joints are listed from the lowest up, and each boundary is the height where one hands over to
// the next, so there must be one boundary fewer than joints: four joints take three heights.
SkinRule ChainY(const Rig& rig, std::initializer_list<const char*> joints, std::vector<float> boundaries,
                float blend) {
    SkinRule rule;
    for (const char* joint : joints) {
        // Names are resolved to joints here and the pointers aren't kept, so callers may pass
        // c_str() of temporary strings.
        rule.Joints.push_back(rig.Joint(joint));
    }
    rule.Boundaries = std::move(boundaries);
    rule.Blend = blend;
    return rule;
}

// Profile points are radius and height, running from the bottom to the top and starting and ending
// at radius 0 so that the solid is closed. Below 1.32 the radius follows Bulk alone; from there up
// it also follows Shoulders.
void Torso(Geometry& g, const Rig& rig, const BodyStyle& s) {
    const float b = s.Bulk;
    const float w = s.Bulk * s.Shoulders;
    const std::vector<glm::vec2> profile{{0.0f, 0.89f},      {0.13f * b, 0.89f},  {0.155f * b, 0.97f},
                                         {0.15f * b, 1.05f}, {0.135f * b, 1.12f}, {0.13f * b, 1.22f},
                                         {0.15f * w, 1.32f}, {0.175f * w, 1.42f}, {0.17f * w, 1.48f},
                                         {0.09f * w, 1.52f}, {0.0f, 1.53f}};
    const std::vector<glm::vec4> bands{s.Pants, s.Pants, s.Pants, s.Belt, s.Shirt};
    // The cape of the finish character uses the same joints and heights; change both together or
    // it will bend differently from the back it hangs on.
    g.SetSkin(ChainY(rig, {"Hips", "LowerSpine", "MiddleSpine", "Chest"}, {1.1f, 1.22f, 1.36f}, 0.06f));
    // The lathe is round, so depth is squashed afterwards. With the default style the chest at
    // 1.42 is 0.175 * 1.12 = 0.196 to each side but only about 0.125 to the front and back.
    g.SetTransform(Place({0, 0, 0}, {0, 0, 0}, {1.0f, 1.0f, 0.64f}));
    Shapes::Lathe(g, profile, 8, bands);
}

void NeckAndHead(Geometry& g, const Rig& rig, const BodyStyle& s) {
    g.SetColor(s.Skin);
    g.SetSkin(ChainY(rig, {"Chest", "Neck", "Head"}, {1.52f, 1.62f}, 0.03f));
    g.SetTransform(glm::mat4(1.0f));
    // Both ends are buried: the bottom at 1.47 lies below the torso's top at 1.53, and the top at
    // 1.63 lies above the underside of a head of size 1, at 1.725 - 0.1375 = 1.5875. No gap shows
    // where the parts meet.
    Shapes::Frustum(g, 0.05f * s.Bulk, 0.045f * s.Bulk, 1.47f, 1.63f, 6);
    g.SetSkin(SkinRule::Rigid(rig.Joint("Head")));
    g.SetTransform(Place(HeadCentre, {0, 0, 0}, glm::vec3(1.0f, 1.1f, 1.05f) * s.Head));
    Shapes::Sphere(g, 0.125f, 8, 6);
    // Hair: a slightly larger head cut away above the brow and in front of the ears.
    Geometry hair;
    // The hair needs its own Geometry because Clip cuts everything it is given. Its skin must be
    // set before the cut, since Clip carries over the solid's current rule.
    hair.SetColor(s.Hair);
    hair.SetSkin(SkinRule::Rigid(rig.Joint("Head")));
    hair.SetTransform(
        Place(HeadCentre + glm::vec3(0, 0.012f, -0.006f), {0, 0, 0}, glm::vec3(1.07f, 1.12f, 1.1f) * s.Head));
    Shapes::Sphere(hair, 0.125f, 8, 6);
    // Clip keeps what lies behind the plane, and this normal points forward and down. A point 0.13
    // straight ahead of the head's centre is about 0.116 along it, beyond the 0.01 limit, and is
    // removed; one 0.14 above the centre is at about -0.063 and stays.
    const glm::vec3 face = glm::normalize(glm::vec3(0.0f, -0.45f, 0.9f));
    g.Append(Clip(hair, {face, glm::dot(face, HeadCentre) + 0.01f * s.Head}, s.Hair));
    g.SetColor(s.Eyes);
    for (const float x : {-0.045f, 0.045f}) {
        // The offset is scaled along with the box, so the eyes stay at the surface of a larger
        // head.
        g.SetTransform(Place(HeadCentre + glm::vec3(x, 0.02f, 0.125f) * s.Head));
        Shapes::Box(g, glm::vec3(0.034f, 0.028f, 0.02f) * s.Head);
    }
}

// The arm hangs straight down in the bind pose. Its profile uses the joints' own heights, so the
// transform moves it only in x and z; adding the shoulder's height there would count it twice.
void Arm(Geometry& g, const Rig& rig, const BodyStyle& s, bool left) {
    const std::string side = left ? "Left" : "Right";
    const glm::vec3 shoulder = rig.RestPosition(side + "UpperArm");
    const glm::vec3 elbow = rig.RestPosition(side + "LowerArm");
    const glm::vec3 wrist = rig.RestPosition(side + "Hand");
    const float b = s.Bulk;
    const std::vector<glm::vec2> profile{{0.0f, wrist.y + 0.01f},
                                         {0.038f * b, wrist.y + 0.01f},
                                         {0.041f * b, wrist.y + 0.08f},
                                         {0.046f * b, elbow.y - 0.06f},
                                         {0.043f * b, elbow.y},
                                         {0.05f * b, elbow.y + 0.07f},
                                         {0.056f * b, shoulder.y - 0.06f},
                                         {0.052f * b, shoulder.y + 0.01f},
                                         {0.0f, shoulder.y + 0.04f}};
    // Colours follow the profile from the bottom, so bare skin reaches the elbow and the sleeve
    // covers the rest.
    const std::vector<glm::vec4> bands{s.Skin, s.Skin, s.Skin, s.Skin, s.Shirt};
    g.SetSkin(ChainY(rig, {(side + "Hand").c_str(), (side + "LowerArm").c_str(), (side + "UpperArm").c_str()},
                     {wrist.y, elbow.y}, 0.045f));
    g.SetTransform(Place({shoulder.x, 0, shoulder.z}));
    Shapes::Lathe(g, profile, 6, bands);

    // A mitten hand with its thumb towards the front.
    g.SetColor(s.Skin);
    // With the default Bulk the hand's top is at wrist.y - 0.065 + 0.07, exactly this boundary, so
    // its upper edge shares the forearm's movement and stays joined to the wrist.
    g.SetSkin(ChainY(rig, {(side + "Hand").c_str(), (side + "LowerArm").c_str()}, {wrist.y + 0.005f}, 0.02f));
    g.SetTransform(Place({wrist.x, wrist.y - 0.065f, wrist.z}));
    Shapes::Box(g, glm::vec3(0.055f, 0.125f, 0.09f) * b, 0.012f);
    g.SetSkin(SkinRule::Rigid(rig.Joint(side + "Hand")));
    // The thumb's offset grows with Bulk like the palm's half depth, 0.05 against 0.045, so it
    // keeps sticking out of the front.
    g.SetTransform(Place({wrist.x, wrist.y - 0.04f, wrist.z + 0.05f * b}, {-20, 0, 0}));
    Shapes::Box(g, glm::vec3(0.026f, 0.055f, 0.026f) * b, 0.006f);
}

// Built like the arm, from joint heights and a shift in x and z only.
void Leg(Geometry& g, const Rig& rig, const BodyStyle& s, bool left) {
    const std::string side = left ? "Left" : "Right";
    const glm::vec3 hip = rig.RestPosition(side + "UpperLeg");
    const glm::vec3 knee = rig.RestPosition(side + "LowerLeg");
    const glm::vec3 ankle = rig.RestPosition(side + "Foot");
    const float b = s.Bulk;
    const std::vector<glm::vec2> profile{{0.0f, ankle.y + 0.01f},      {0.045f * b, ankle.y + 0.01f},
                                         {0.05f * b, ankle.y + 0.12f}, {0.06f * b, knee.y - 0.15f},
                                         {0.053f * b, knee.y},         {0.063f * b, knee.y + 0.09f},
                                         {0.077f * b, hip.y - 0.15f},  {0.078f * b, hip.y - 0.03f},
                                         {0.05f * b, hip.y + 0.04f},   {0.0f, hip.y + 0.05f}};
    const std::vector<glm::vec4> bands{s.Boots, s.Boots, s.Pants};
    // The chain goes on to the hips, so the top of the thigh moves with the pelvis and doesn't
    // tear away from the torso when the leg swings.
    g.SetSkin(ChainY(
        rig, {(side + "Foot").c_str(), (side + "LowerLeg").c_str(), (side + "UpperLeg").c_str(), "Hips"},
        {ankle.y, knee.y, hip.y - 0.02f}, 0.05f));
    g.SetTransform(Place({hip.x, 0, hip.z}));
    Shapes::Lathe(g, profile, 6, bands);

    g.SetColor(s.Boots);
    g.SetSkin(ChainY(rig, {(side + "Foot").c_str(), (side + "LowerLeg").c_str()}, {ankle.y + 0.005f}, 0.02f));
    g.SetTransform(Place({ankle.x, 0.045f, ankle.z + 0.045f}));
    // Only the width follows Bulk. The height stays 0.09 round a centre at 0.045, which keeps the
    // sole at y = 0 for every style.
    Shapes::Box(g, glm::vec3(0.095f * b, 0.09f, 0.24f), 0.018f);
}

// Skin, colour and transform are state that stays on the Geometry from one part to the next, so
// each part sets what it needs before it adds a shape.
Geometry Body(const Rig& rig, const BodyStyle& style) {
    Geometry g;
    Torso(g, rig, style);
    NeckAndHead(g, rig, style);
    for (const bool left : {true, false}) {
        Arm(g, rig, style, left);
        Leg(g, rig, style, left);
    }
    return g;
}

// A skinned model of the body alone on the rig: joints first, then the body mesh at the top.
Model SkinnedBody(const Inputs& in, const std::string& name, const BodyStyle& style, Material material) {
    Model model;
    model.Name = name;
    // This comes first because it makes the bone nodes that armour and crown later look up by
    // name. It also adds the model's first skin, which the cape refers to as index 0.
    const int skin = AddSkeleton(model, in.Humanoid, name + "Skin");
    const int mat = model.AddMaterial(std::move(material));
    const int mesh = model.AddMesh("Body", Body(in.Humanoid, style), mat);
    Node body;
    body.Name = "Body";
    body.MeshIndex = mesh;
    body.SkinIndex = skin;
    model.AddNode(std::move(body));
    return model;
}

// White base colour, so the colours set on the geometry decide the look.
Material Flat(const std::string& name) {
    return Material{name, glm::vec4(1.0f), glm::vec3(0.0f), 0.0f, 0.9f, false};
}

// Armour pieces: each a group node on its bone, holding shards that fly off one by one.
void AddShards(Model& model, const std::string& bone, const std::string& name,
               std::span<const Geometry> parts, std::span<const Plane> cuts, const glm::vec4& cap,
               int material, const glm::vec3& boneOrigin) {
    // The bone must already be a node, so the skeleton has to be added before any armour.
    const int parent = model.FindNode(bone);
    const int group = AddGroup(model, parent, name);
    std::vector<Geometry> local;
    for (const Geometry& part : parts) {
        local.push_back(part);
        // The parts are modelled in model space but hang under the bone, so its rest position is
        // taken off. Subtracting a position is enough only while bones have no rotation of their
        // own at rest.
        local.back().Translate(-boneOrigin);
    }
    std::vector<Plane> localCuts;
    for (const Plane& p : cuts) {
        // Planes have to move with the parts. The chest cut at height chest.y + 0.05, for example,
        // becomes 0.05 once the bone's origin chest.y is taken off.
        localCuts.push_back({p.Normal, p.Offset - glm::dot(p.Normal, boneOrigin)});
    }
    const std::vector<Geometry> shards = CutIntoPieces(local, localCuts, cap);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        // Empty pieces were dropped already, so the numbers have no gaps, but a number doesn't
        // promise a particular corner of the armour.
        AddPiece(model, group, name + "_Shard" + std::to_string(i), shards[i], material);
    }
}

// Works on a model whose skeleton is in place, and needs the same style the body was built with,
// or the plates won't fit round it. The pieces are plain nodes under the bones, not skinned
// meshes.
void AddArmour(Model& model, const Rig& rig, const BodyStyle& style, bool heavy) {
    const float bulk = style.Bulk;
    const int steel =
        model.AddMaterial(Material{"Armour", glm::vec4(1.0f), glm::vec3(0.0f), 0.6f, 0.45f, false});
    const glm::vec4 cap = Colors::SteelCut;

    // Helmet: a dome over the top of the head, in four quarters; the heavy one has horns.
    {
        const glm::vec3 head = rig.RestPosition("Head");
        const glm::mat4 onHead = Place(HeadCentre, {0, 0, 0}, glm::vec3(style.Head));
        Geometry g;
        g.SetTransform(onHead);
        // Heights are measured from the head's centre. At head size 1 the hair's top is at 0.012 +
        // 0.125 * 1.12 = 0.152, so the dome's 0.166 clears it.
        const std::vector<glm::vec2> dome{{0.0f, 0.032f},   {0.145f, 0.032f}, {0.143f, 0.07f},
                                          {0.128f, 0.115f}, {0.076f, 0.156f}, {0.0f, 0.166f}};
        const std::vector<glm::vec4> bands{Colors::SteelDark, Colors::Steel};
        Shapes::Lathe(g, dome, 8, bands);
        std::vector<Geometry> parts{g};
        if (heavy) {
            for (const float out : {1.0f, -1.0f}) {
                Geometry horn;
                horn.SetColor({0.9f, 0.86f, 0.74f, 1.0f});
                // A turn of -55 degrees about z tips the horn's +Y axis towards +X, so multiplying
                // by out makes each horn lean away from the head on its own side.
                horn.SetTransform(onHead * Place({out * 0.12f, 0.085f, 0.0f}, {0, 0, -out * 55.0f}));
                Shapes::Frustum(horn, 0.035f, 0.0f, 0.0f, 0.13f, 6);
                parts.push_back(horn);
            }
        }
        // Two planes give up to four pieces. They sit slightly off the dome's axis, so they miss
        // the vertices that lie on it.
        const std::vector<Plane> cuts{{{1, 0, 0}, 0.004f}, {{0, 0, 1}, HeadCentre.z + 0.003f}};
        AddShards(model, "Head", "Helmet", parts, cuts, cap, steel, head);
    }
    // Breast and back plates: a shell round the chest, cut to front and back, each in panels.
    {
        const glm::vec3 chest = rig.RestPosition("Chest");
        // The same width as the upper torso; the shell adds a margin to each radius and is
        // squashed less, 0.72 against 0.64, so it stays outside the shirt.
        const float w = style.Bulk * style.Shoulders;
        auto shell = [&](const glm::vec4& color) {
            Geometry g;
            g.SetColor(color);
            g.SetTransform(Place({0, 0, 0}, {0, 0, 0}, {1.0f, 1.0f, 0.72f}));
            const std::vector<glm::vec2> profile{{0.0f, 1.2f},
                                                 {0.13f * w + 0.02f, 1.2f},
                                                 {0.15f * w + 0.025f, 1.32f},
                                                 {0.175f * w + 0.025f, 1.42f},
                                                 {0.17f * w + 0.02f, 1.5f},
                                                 {0.0f, 1.52f}};
            Shapes::Lathe(g, profile, 8);
            return g;
        };
        // The front keeps -z <= -0.035, that is z >= 0.035, and the back keeps z <= -0.035,
        // leaving a gap of 0.07 at the sides under the arms.
        const Geometry front = Clip(shell(Colors::Steel), {{0, 0, -1}, -0.035f}, Colors::SteelDark);
        const Geometry back = Clip(shell(Colors::SteelDark), {{0, 0, 1}, -0.035f}, Colors::SteelDark);
        const std::array<Geometry, 2> parts{front, back};
        const std::vector<Plane> cuts{{{1, 0, 0}, 0.003f}, {{0, 1, 0}, chest.y + 0.05f}};
        AddShards(model, "Chest", "ChestPlate", parts, cuts, cap, steel, chest);
    }
    // Shoulder pads: a flattened dome over each shoulder, in halves.
    for (const bool left : {true, false}) {
        const std::string side = left ? "Left" : "Right";
        const glm::vec3 shoulder = rig.RestPosition(side + "UpperArm");
        const float out = left ? 1.0f : -1.0f;
        Geometry g;
        g.SetColor(Colors::Steel);
        // The sign of out mirrors both the shift and the tilt, so each pad slopes down away from
        // the neck.
        g.SetTransform(Place(shoulder + glm::vec3(out * 0.015f, -0.02f, 0), {0, 0, out * -18.0f},
                             glm::vec3(1.0f, 0.7f, 1.1f) * bulk));
        const std::vector<glm::vec2> dome{
            {0.0f, -0.02f}, {0.085f, -0.02f}, {0.08f, 0.03f}, {0.05f, 0.07f}, {0.0f, 0.08f}};
        Shapes::Lathe(g, dome, 8);
        const std::vector<Plane> cuts{{{0, 0, 1}, shoulder.z + 0.004f}};
        AddShards(model, side + "UpperArm", side + "ShoulderPad", std::span(&g, 1), cuts, cap, steel,
                  shoulder);
    }
    // Shield: a round wooden shield rimmed in steel on the left forearm, facing where the shield
    // clips turn the forearm's inner side (forward in the guard pose), in quarters and its boss.
    {
        const glm::vec3 elbow = rig.RestPosition("LeftLowerArm");
        // In the bind pose the left arm hangs at +X, so its inner side faces -X; the shield is
        // placed for that pose and the clips turn it forward.
        const glm::vec3 facing = glm::normalize(glm::vec3(-0.84f, 0.0f, -0.55f));
        const glm::vec3 centre = elbow + glm::vec3(0, -0.13f, 0) + facing * 0.075f * bulk;
        // The shield's own frame: +Y along `facing`.
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), facing));
        const glm::vec3 up = glm::cross(facing, side);
        glm::mat4 frame(1.0f);
        frame[0] = glm::vec4(side, 0.0f);
        frame[1] = glm::vec4(facing, 0.0f);
        // The minus keeps the frame right-handed, since side x facing = -up. With +up the matrix
        // would mirror the shield and turn its faces inside out.
        frame[2] = glm::vec4(-up, 0.0f);
        frame[3] = glm::vec4(centre, 1.0f);
        frame = frame * glm::scale(glm::mat4(1.0f), glm::vec3(bulk));
        Geometry disc;
        disc.SetTransform(frame);
        const std::vector<glm::vec2> profile{
            {0.0f, -0.02f}, {0.22f, -0.02f}, {0.235f, 0.0f}, {0.22f, 0.022f}, {0.0f, 0.03f}};
        const std::vector<glm::vec4> bands{Colors::WoodDark, Colors::Steel, Colors::Steel, Colors::Wood};
        Shapes::Lathe(disc, profile, 10, bands);
        Geometry boss;
        boss.SetTransform(frame);
        boss.SetColor(Colors::Steel);
        // The boss starts at 0.02, just under the front face, which rises from 0.022 to 0.03, so
        // no gap shows.
        Shapes::Frustum(boss, 0.06f, 0.025f, 0.02f, 0.07f, 8);
        const std::vector<Plane> cuts{{side, glm::dot(side, centre) + 0.003f},
                                      {up, glm::dot(up, centre) + 0.004f}};
        AddShards(model, "LeftLowerArm", "Shield", std::span(&disc, 1), cuts, Colors::WoodCut, steel, elbow);
        // The group exists only after AddShards has run. The boss is added to it by hand, uncut,
        // and so needs its own shift to the elbow.
        const int group = model.FindNode("Shield");
        boss.Translate(-elbow);
        AddPiece(model, group, "Shield_Boss", boss, steel);
    }
}

// Copies the style and replaces only colours, so a soul keeps the exact shape of its body, heavy
// or not.
BodyStyle SoulStyle(const BodyStyle& body) {
    BodyStyle soul = body;
    soul.Skin = {1.0f, 1.0f, 1.0f, 1.0f};
    soul.Shirt = {0.88f, 0.93f, 1.0f, 1.0f};
    soul.Pants = {0.78f, 0.85f, 1.0f, 1.0f};
    soul.Boots = {0.7f, 0.78f, 0.95f, 1.0f};
    soul.Belt = {0.7f, 0.78f, 0.95f, 1.0f};
    soul.Eyes = {1.0f, 1.0f, 1.0f, 1.0f};
    soul.Hair = {0.9f, 0.95f, 1.0f, 1.0f};
    return soul;
}

Material SoulMaterial() {
    return Material{"Soul", glm::vec4(0.72f, 0.9f, 1.0f, 0.55f), glm::vec3(0.35f, 0.62f, 0.85f), 0.0f, 0.6f,
                    true};
}

// Shoulders below 1 holds back the upper torso: its width factor is 1.35 * 0.95 = 1.2825, while
// the limbs take the full 1.35.
BodyStyle HeavyStyle() {
    BodyStyle s;
    s.Bulk = 1.35f;
    s.Shoulders = 0.95f;
    s.Head = 1.1f;
    s.Shirt = {0.62f, 0.6f, 0.58f, 1.0f};
    s.Pants = {0.22f, 0.22f, 0.26f, 1.0f};
    return s;
}

} // namespace

// Body first, then armour, with equal styles in both calls.
Model BuildHumanoid(const Inputs& in) {
    Model model = SkinnedBody(in, "Humanoid", BodyStyle{}, Flat("Body"));
    AddArmour(model, in.Humanoid, BodyStyle{}, false);
    return model;
}

Model BuildHumanoidHeavy(const Inputs& in) {
    Model model = SkinnedBody(in, "HumanoidHeavy", HeavyStyle(), Flat("Body"));
    AddArmour(model, in.Humanoid, HeavyStyle(), true);
    return model;
}

Model BuildSoul(const Inputs& in) {
    return SkinnedBody(in, "Soul", SoulStyle(BodyStyle{}), SoulMaterial());
}

Model BuildSoulHeavy(const Inputs& in) {
    return SkinnedBody(in, "SoulHeavy", SoulStyle(HeavyStyle()), SoulMaterial());
}

// The body comes from the shared path; the cape is a second skinned mesh on the same skeleton,
// while the crown is a rigid piece under the head bone.
Model BuildFinishCharacter(const Inputs& in) {
    BodyStyle style;
    style.Shirt = Colors::Royal;
    style.Pants = {0.2f, 0.12f, 0.3f, 1.0f};
    style.Belt = Colors::Gold;
    style.Boots = {0.3f, 0.18f, 0.1f, 1.0f};
    Model model = SkinnedBody(in, "FinishCharacter", style, Flat("Body"));
    const Rig& rig = in.Humanoid;

    // The cape hangs from the shoulders down the back and follows the spine.
    const std::vector<glm::vec2> drape{{0.0f, 0.42f}, {0.32f, 0.42f}, {0.3f, 0.8f}, {0.27f, 1.1f},
                                       {0.24f, 1.3f}, {0.2f, 1.49f},  {0.0f, 1.5f}};
    Geometry sheet;
    sheet.SetColor(Colors::Cape);
    sheet.SetSkin(ChainY(rig, {"Hips", "LowerSpine", "MiddleSpine", "Chest"}, {1.1f, 1.22f, 1.36f}, 0.06f));
    // A four-sided lathe turned 45° and pressed flat is a thin trapezoid sheet.
    sheet.SetTransform(Place({0, 0, -0.135f}) * glm::scale(glm::mat4(1.0f), {0.75f, 1.0f, 0.03f}) *
                       Place({0, 0, 0}, {0, 45, 0}));
    // The transform applies from right to left: turn, flatten, then move back. At z = -0.135 the
    // sheet lies just behind the torso, whose back reaches about -0.125.
    Shapes::Lathe(sheet, drape, 4);
    const int capeMaterial = model.AddMaterial(Flat("Cape"));
    const int capeMesh = model.AddMesh("Cape", std::move(sheet), capeMaterial);
    Node capeNode;
    capeNode.Name = "Cape";
    capeNode.MeshIndex = capeMesh;
    // Index 0 is the skin SkinnedBody added; adding another one before it would bind the cape to
    // the wrong skeleton.
    capeNode.SkinIndex = 0;
    model.AddNode(std::move(capeNode));

    // The crown sits on the head: a gold band with five points and a gem over the brow.
    Geometry crown;
    crown.SetColor(Colors::Gold);
    // The crown is built directly in the head bone's space, so heights count from that joint and
    // nothing is subtracted later.
    crown.SetTransform(Place({0, 0.225f, 0.01f}));
    // The profile ends where it began instead of at radius 0, which makes an open ring.
    const std::vector<glm::vec2> band{
        {0.085f, 0.0f}, {0.1f, 0.0f}, {0.108f, 0.05f}, {0.093f, 0.05f}, {0.085f, 0.0f}};
    Shapes::Lathe(crown, band, 10);
    for (int i = 0; i < 5; ++i) {
        // Starting at 90 degrees puts the first point at the front, x = 0 and z = 0.11. The points
        // start at 0.27, slightly inside the band, whose top is at 0.275.
        const float angle = glm::radians(90.0f + 72.0f * static_cast<float>(i));
        crown.SetTransform(Place({0.1f * std::cos(angle), 0.27f, 0.01f + 0.1f * std::sin(angle)}));
        Shapes::Frustum(crown, 0.022f, 0.0f, 0.0f, 0.06f, 4);
    }
    crown.SetColor(Colors::Laser);
    crown.SetTransform(Place({0, 0.25f, 0.115f}, {45, 0, 0}));
    Shapes::Box(crown, {0.025f, 0.025f, 0.025f});
    const int gold = model.AddMaterial(
        Material{"Crown", glm::vec4(1.0f), glm::vec3(0.25f, 0.18f, 0.02f), 0.8f, 0.35f, false});
    AddPiece(model, model.FindNode("Head"), "Crown", std::move(crown), gold);
    return model;
}

} // namespace ModelGen
