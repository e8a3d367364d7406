// The player's first-person hands on the hands rig (+Z away from the camera, palms down): one
// model per power, the same hands in different sleeves and glowing details, with their own idle,
// attack and sway animations.
#include "tools/modelgen/Colors.h"
#include "tools/modelgen/ModelSet.h"

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace ModelGen {

namespace {

// The builders at the end name just the fields that differ, and the rest keep these defaults.
// Their designated initialisers must follow the order of the members here.
struct HandsStyle {
    std::string Name;
    glm::vec4 Skin = Colors::SkinTone;
    glm::vec4 Sleeve{0.25f, 0.27f, 0.32f, 1.0f};
    glm::vec4 Cuff{0.18f, 0.19f, 0.23f, 1.0f};
    glm::vec4 Glow{0.0f}; // alpha 0: no glowing details
    enum class Detail { None, Crystal, Flames, Droplet, Claws, Lens } Kind = Detail::None;
};

// Places shapes in a joint's frame; the skin blends along the bone's +Z around its start.
struct JointFrame {
    glm::mat4 Rest;
    glm::vec3 Origin;
    glm::vec3 Forward;
};

JointFrame Frame(const Rig& rig, const std::string& joint) {
    const glm::mat4 rest = rig.RestTransform(joint);
    // glm matrices are column-major: column 3 of the rest transform is the joint's origin and
    // column 2 its +Z axis, normalised to serve as a pure direction.
    return {rest, glm::vec3(rest[3]), glm::normalize(glm::vec3(rest[2]))};
}

// Rigid on `joint` past its start, blended with `parent` across it.
SkinRule Across(const Rig& rig, const std::string& parent, const std::string& joint, float blend) {
    const JointFrame f = Frame(rig, joint);
    SkinRule rule;
    // The order matters: the first joint owns the side behind the boundary, the second the side
    // past it. The axis starts at the joint's origin, so the boundary at 0 falls on the joint.
    rule.Joints = {rig.Joint(parent), rig.Joint(joint)};
    rule.Boundaries = {0.0f};
    rule.Origin = f.Origin;
    rule.Axis = f.Forward;
    rule.Blend = blend;
    return rule;
}

const glm::mat4 AlongZ = Place({0, 0, 0}, {90, 0, 0}); // lathes run along +Y; bones along +Z

void Finger(Geometry& g, const Rig& rig, const std::string& hand, const std::string& finger, float width,
            const HandsStyle& style, Geometry& glow) {
    const std::string tip = finger + "Tip";
    const JointFrame base = Frame(rig, finger);
    const JointFrame end = Frame(rig, tip);
    const float length = glm::length(end.Origin - base.Origin);
    g.SetColor(style.Skin);
    g.SetSkin(Across(rig, hand, finger, 0.012f));
    // Centre length / 2 - 0.004 and size length + 0.012 make the box run from 0.010 behind the
    // finger's joint to 0.002 past the tip's, which hides the seams as the joints bend.
    g.SetTransform(base.Rest * Place({0, 0, length * 0.5f - 0.004f}));
    Shapes::Box(g, {width, width * 0.85f, length + 0.012f}, 0.004f);
    g.SetSkin(Across(rig, finger, tip, 0.01f));
    // This box starts 0.002 behind the tip's joint, so it overlaps the finger's box by 0.004 while
    // the two are in line.
    g.SetTransform(end.Rest * Place({0, 0, 0.014f}));
    Shapes::Box(g, {width * 0.92f, width * 0.8f, 0.032f}, 0.004f);
    if (style.Kind == HandsStyle::Detail::Claws) {
        glow.SetSkin(SkinRule::Rigid(rig.Joint(tip)));
        glow.SetTransform(end.Rest * Place({0, 0, 0.03f}) * AlongZ);
        Shapes::Frustum(glow, width * 0.35f, 0.0f, 0.0f, 0.028f, 4);
    }
}

// Draws one forearm, palm and four digits. Skin and cloth go into g and glowing parts into glow,
// because each mesh has a single material; both hands add to the same two geometries. Colour, skin
// and transform are settings for the shapes drawn after them.
void Hand(Geometry& g, Geometry& glow, const Rig& rig, const HandsStyle& style, bool left) {
    const std::string side = left ? "Left" : "Right";
    const std::string forearm = side + "Forearm";
    const std::string hand = side + "Hand";
    const JointFrame arm = Frame(rig, forearm);
    const JointFrame palm = Frame(rig, hand);
    const float armLength = glm::length(palm.Origin - arm.Origin);

    // Sleeve from the forearm's start (just in front of the camera) to the wrist, a cuff, then the
    // bare wrist.
    const std::vector<glm::vec2> sleeve{{0.0f, -0.03f},
                                        {0.046f, -0.03f},
                                        {0.05f, armLength - 0.09f},
                                        {0.056f, armLength - 0.07f},
                                        {0.056f, armLength - 0.045f},
                                        {0.038f, armLength - 0.03f},
                                        {0.036f, armLength + 0.01f},
                                        {0.0f, armLength + 0.015f}};
    // Entry i colours the stretch between profile points i and i + 1: the sleeve up to 0.09 before
    // the hand's joint, the cuff from there to 0.045 before it, then bare skin.
    const std::vector<glm::vec4> bands{style.Sleeve, style.Sleeve, style.Cuff,
                                       style.Cuff,   style.Skin,   style.Skin};
    SkinRule wrist = Across(rig, forearm, hand, 0.03f);
    g.SetSkin(wrist);
    g.SetTransform(arm.Rest * AlongZ);
    Shapes::Lathe(g, sleeve, 8, bands);

    // Palm, knuckles forward, thumb towards the middle.
    g.SetColor(style.Skin);
    g.SetSkin(Across(rig, forearm, hand, 0.02f));
    g.SetTransform(palm.Rest * Place({0, 0, 0.045f}));
    Shapes::Box(g, {0.09f, 0.034f, 0.1f}, 0.009f);
    Finger(g, rig, hand, side + "Thumb", 0.025f, style, glow);
    Finger(g, rig, hand, side + "Index", 0.022f, style, glow);
    Finger(g, rig, hand, side + "Middle", 0.023f, style, glow);
    Finger(g, rig, hand, side + "Ring", 0.021f, style, glow);

    // Comparing with exactly zero works because the default alpha is stored, not computed. The
    // claws on the fingertips are drawn earlier, in Finger, and do not depend on it.
    if (style.Glow.a == 0.0f) {
        return;
    }
    // Glowing bands round the cuff, and the power's mark on the back of the hand.
    glow.SetSkin(SkinRule::Rigid(rig.Joint(forearm)));
    glow.SetTransform(arm.Rest * AlongZ);
    // The profile ends on the point it starts from, so the ring is a closed loop without caps. Its
    // inside, at 0.0555, lies just under the cuff's 0.056 and its outside up to 0.002 above it;
    // eight sides, like the sleeve's, keep that clearance even all the way round.
    const std::vector<glm::vec2> ring{{0.057f, armLength - 0.066f},  {0.058f, armLength - 0.06f},
                                      {0.058f, armLength - 0.055f},  {0.057f, armLength - 0.049f},
                                      {0.0555f, armLength - 0.049f}, {0.0555f, armLength - 0.066f},
                                      {0.057f, armLength - 0.066f}};
    Shapes::Lathe(glow, ring, 8);
    glow.SetSkin(SkinRule::Rigid(rig.Joint(hand)));
    switch (style.Kind) {
    case HandsStyle::Detail::Crystal:
        glow.SetTransform(palm.Rest * Place({0, 0.02f, 0.04f}, {0, 45, 0}, {1.0f, 0.8f, 1.5f}));
        Shapes::Sphere(glow, 0.03f, 4, 2);
        break;
    case HandsStyle::Detail::Flames:
        // The cones stand at x = -0.025, 0 and 0.025, the middle one 0.01 further forward. The
        // turn of -35 degrees leans their points back towards the wrist.
        for (int i = 0; i < 3; ++i) {
            const float x = -0.025f + 0.025f * static_cast<float>(i);
            glow.SetTransform(palm.Rest *
                              Place({x, 0.014f, 0.03f + 0.01f * static_cast<float>(i % 2)}, {-35, 0, 0}));
            Shapes::Frustum(glow, 0.011f, 0.0f, 0.0f, 0.045f, 4);
        }
        break;
    case HandsStyle::Detail::Droplet:
        // The turn of -90 degrees points the shape's +Y at -Z, so the cone drawn next tapers
        // backwards: its base is at z = 0.03, near the back of the ball, and its point at 0.03 -
        // 0.042 = -0.012.
        glow.SetTransform(palm.Rest * Place({0, 0.024f, 0.05f}, {-90, 0, 0}));
        Shapes::Sphere(glow, 0.022f, 6, 4);
        glow.SetTransform(palm.Rest * Place({0, 0.024f, 0.03f}, {-90, 0, 0}));
        Shapes::Frustum(glow, 0.02f, 0.0f, 0.0f, 0.042f, 6);
        break;
    case HandsStyle::Detail::Claws:
        glow.SetTransform(palm.Rest * Place({0, 0.02f, 0.045f}, {0, 0, 0}, {1.0f, 0.6f, 1.0f}));
        Shapes::Sphere(glow, 0.026f, 6, 4);
        break;
    case HandsStyle::Detail::Lens:
        glow.SetTransform(palm.Rest * Place({0, 0.016f, 0.045f}));
        Shapes::Frustum(glow, 0.026f, 0.02f, 0.0f, 0.016f, 8);
        g.SetColor(Colors::SteelDark);
        g.SetTransform(palm.Rest * Place({0, 0.012f, 0.045f}));
        Shapes::Frustum(g, 0.034f, 0.032f, 0.0f, 0.01f, 8);
        break;
    case HandsStyle::Detail::None:
        break;
    }
}

// Offsets from the rest pose, sampled into keys.
struct Motion {
    glm::vec3 Move{0.0f}; // metres
    glm::vec3 Turn{0.0f}; // Euler degrees
};

using MotionFn = std::function<Motion(const std::string& bone, float time)>;

// Turns a motion function into keys: a translation channel per bone in `moved`, then a rotation
// channel per bone in `turned`. Both ends are sampled, so 12 steps give 13 keys, 0.2 s apart for a
// 2.4 s clip. steps must be above zero, and the bones must already be nodes of the model.
Animation Sample(const Model& model, const Rig& rig, const std::string& name, float duration, int steps,
                 const std::vector<std::string>& moved, const std::vector<std::string>& turned,
                 const MotionFn& motion) {
    Animation animation;
    animation.Name = name;
    auto channel = [&](const std::string& bone, ChannelPath path) {
        const Bone& b = rig.Bones[rig.Joint(bone)];
        Channel c;
        c.NodeIndex = model.FindNode(bone);
        c.Path = path;
        for (int i = 0; i <= steps; ++i) {
            const float t = duration * static_cast<float>(i) / static_cast<float>(steps);
            const Motion m = motion(bone, t);
            c.Times.push_back(t);
            if (path == ChannelPath::Translation) {
                c.Values.emplace_back(b.Position + m.Move, 0.0f);
            } else {
                const glm::vec3 r = glm::radians(m.Turn);
                // Read from the right, the bone rolls about Z, pitches about X, yaws about Y, and
                // the rest rotation comes last; having it on the left keeps the offsets in the
                // bone's own frame.
                const glm::quat q = b.Rotation * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                    glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                    glm::angleAxis(r.z, glm::vec3(0, 0, 1));
                const glm::quat n = glm::normalize(q);
                // glm's quaternion constructor takes w first, but Channel wants x, y, z, w, so the
                // parts are written out one by one.
                c.Values.emplace_back(n.x, n.y, n.z, n.w);
            }
        }
        animation.Channels.push_back(std::move(c));
    };
    for (const std::string& bone : moved) {
        channel(bone, ChannelPath::Translation);
    }
    for (const std::string& bone : turned) {
        channel(bone, ChannelPath::Rotation);
    }
    return animation;
}

// Works by exclusion: LeftThumb and RightIndexTip count as fingers, and so would any new bone
// without Hand or Forearm in its name.
bool IsFinger(const std::string& bone) {
    return bone.find("Hand") == std::string::npos && bone.find("Forearm") == std::string::npos;
}
float Side(const std::string& bone) {
    return bone.rfind("Left", 0) == 0 ? 1.0f : -1.0f;
}

void AddAnimations(Model& model, const Rig& rig) {
    constexpr float Tau = 2.0f * std::numbers::pi_v<float>;
    std::vector<std::string> forearms{"LeftForearm", "RightForearm"};
    std::vector<std::string> turned;
    // Every bone gets a rotation channel in every clip. Where a clip's function leaves a bone
    // alone, its Motion is zero and the keys hold the rest rotation.
    for (const Bone& bone : rig.Bones) {
        turned.push_back(bone.Name);
    }
    // Idle: a slow breath, the hands out of step, fingers curling a little.
    model.Animations.push_back(
        Sample(model, rig, "Idle", 2.4f, 12, forearms, turned, [&](const std::string& bone, float t) {
            // The phase grows by one full turn over the clip, so the last key matches the first
            // and the loop has no jump. The 1.2 added for the right hand puts it 1.2 / Tau * 2.4,
            // about 0.46 s, ahead of the left.
            const float phase = Tau * t / 2.4f + (Side(bone) > 0.0f ? 0.0f : 1.2f);
            Motion m;
            if (bone.find("Forearm") != std::string::npos) {
                m.Move = {0.0f, 0.006f * std::sin(phase), 0.004f * std::cos(phase)};
                m.Turn = {1.5f * std::sin(phase), 0.0f, Side(bone) * 1.0f * std::cos(phase)};
            } else if (IsFinger(bone)) {
                // The curl swings between 2 and 14 degrees, so it never goes back past the rest
                // pose; the 0.8 puts it slightly ahead of the forearm.
                m.Turn = {8.0f + 6.0f * std::sin(phase + 0.8f), 0.0f, 0.0f};
            }
            return m;
        }));
    // Attack: the hands thrust forward with fingers spread, hold, and come back.
    model.Animations.push_back(
        Sample(model, rig, "Attack", 0.6f, 12, forearms, turned, [&](const std::string& bone, float t) {
            // push climbs from 0 to 1 in 0.12 s, stays there until 0.36 s and falls back to 0 at
            // 0.6 s, so the clip starts and ends in the rest pose.
            const float push = t < 0.12f ? t / 0.12f : (t < 0.36f ? 1.0f : 1.0f - (t - 0.36f) / 0.24f);
            // Smoothstep: the curve is level at 0 and 1, which softens both ends of each ramp. At
            // the second key, t = 0.05, push is 0.417 and ease 0.376.
            const float ease = push * push * (3.0f - 2.0f * push);
            Motion m;
            if (bone.find("Forearm") != std::string::npos) {
                m.Move = {-Side(bone) * 0.02f * ease, 0.03f * ease, 0.08f * ease};
                m.Turn = {-10.0f * ease, -Side(bone) * 6.0f * ease, 0.0f};
            } else if (bone.find("Hand") != std::string::npos) {
                m.Turn = {-22.0f * ease, 0.0f, 0.0f};
            } else if (bone.find("Index") != std::string::npos) {
                m.Turn = {-8.0f * ease, Side(bone) * 8.0f * ease, 0.0f};
            } else if (bone.find("Ring") != std::string::npos) {
                m.Turn = {-8.0f * ease, -Side(bone) * 8.0f * ease, 0.0f};
            } else if (IsFinger(bone)) {
                m.Turn = {-8.0f * ease, 0.0f, 0.0f};
            }
            return m;
        }));
    // Sway: the hands rock side to side as the player is carried along.
    model.Animations.push_back(
        Sample(model, rig, "Sway", 1.2f, 12, forearms, turned, [&](const std::string& bone, float t) {
            const float phase = Tau * t / 1.2f;
            Motion m;
            if (bone.find("Forearm") != std::string::npos) {
                // abs(cos) peaks twice a cycle, so the hands are highest as they pass the middle
                // and lowest at the two ends: at t = 0 the x and y offsets are 0 and 0.01, at t =
                // 0.3 they are 0.018 and 0.
                m.Move = {0.018f * std::sin(phase), 0.01f * std::abs(std::cos(phase)), 0.0f};
                m.Turn = {0.0f, 0.0f, -4.0f * std::sin(phase)};
            } else if (IsFinger(bone)) {
                m.Turn = {10.0f, 0.0f, 0.0f};
            }
            return m;
        }));
}

Model BuildHands(const Inputs& in, const HandsStyle& style) {
    Model model;
    model.Name = style.Name;
    // The skeleton goes in first: AddAnimations looks up its nodes by bone name, and both mesh
    // nodes share its skin index.
    const int skin = AddSkeleton(model, in.Hands, style.Name + "Skin");
    Geometry hands;
    Geometry glow;
    for (const bool left : {true, false}) {
        Hand(hands, glow, in.Hands, style, left);
    }
    const int flat =
        model.AddMaterial(Material{"Hands", glm::vec4(1.0f), glm::vec3(0.0f), 0.0f, 0.85f, false});
    Node body;
    body.Name = "Hands";
    body.MeshIndex = model.AddMesh("Hands", std::move(hands), flat);
    body.SkinIndex = skin;
    model.AddNode(std::move(body));
    if (!glow.Empty()) {
        // The style's colour is both the base and the emission. Its alpha is replaced by 1, as it
        // only served to switch details on.
        const glm::vec3 c = Colors::Rgb(style.Glow);
        const int shine = model.AddMaterial(Material{"Glow", glm::vec4(c, 1.0f), c, 0.0f, 0.5f, false});
        Node node;
        node.Name = "Glow";
        node.MeshIndex = model.AddMesh("Glow", std::move(glow), shine);
        node.SkinIndex = skin;
        model.AddNode(std::move(node));
    }
    AddAnimations(model, in.Hands);
    return model;
}

} // namespace

// Glow keeps its alpha of 0 and Kind stays None, so this model has the Hands mesh alone.
Model BuildHandsDefault(const Inputs& in) {
    return BuildHands(in, HandsStyle{.Name = "HandsDefault"});
}

Model BuildHandsElectricity(const Inputs& in) {
    return BuildHands(in, HandsStyle{.Name = "HandsElectricity",
                                     .Sleeve = {0.22f, 0.3f, 0.38f, 1.0f},
                                     .Cuff = {0.75f, 0.78f, 0.82f, 1.0f},
                                     .Glow = Colors::Electricity,
                                     .Kind = HandsStyle::Detail::Crystal});
}

Model BuildHandsFire(const Inputs& in) {
    return BuildHands(in, HandsStyle{.Name = "HandsFire",
                                     .Sleeve = {0.3f, 0.12f, 0.08f, 1.0f},
                                     .Cuff = {0.16f, 0.1f, 0.08f, 1.0f},
                                     .Glow = Colors::Fire,
                                     .Kind = HandsStyle::Detail::Flames});
}

Model BuildHandsWater(const Inputs& in) {
    return BuildHands(in, HandsStyle{.Name = "HandsWater",
                                     .Sleeve = {0.1f, 0.22f, 0.42f, 1.0f},
                                     .Cuff = {0.85f, 0.9f, 0.95f, 1.0f},
                                     .Glow = Colors::Water,
                                     .Kind = HandsStyle::Detail::Droplet});
}

Model BuildHandsDark(const Inputs& in) {
    return BuildHands(in, HandsStyle{.Name = "HandsDark",
                                     .Skin = {0.62f, 0.56f, 0.66f, 1.0f},
                                     .Sleeve = {0.12f, 0.08f, 0.16f, 1.0f},
                                     .Cuff = {0.2f, 0.1f, 0.28f, 1.0f},
                                     .Glow = Colors::Dark,
                                     .Kind = HandsStyle::Detail::Claws});
}

Model BuildHandsLaser(const Inputs& in) {
    return BuildHands(in, HandsStyle{.Name = "HandsLaser",
                                     .Sleeve = Colors::SteelDark,
                                     .Cuff = Colors::Steel,
                                     .Glow = Colors::Laser,
                                     .Kind = HandsStyle::Detail::Lens});
}

} // namespace ModelGen
