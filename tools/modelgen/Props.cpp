// Level props and the coin. Props stand on their origin (y = 0 is the ground). Breakable ones carry
// their intact mesh and a "Pieces" group of pre-cut pieces that the game swaps in when they break.
#include "tools/modelgen/Colors.h"
#include "tools/modelgen/Cut.h"
#include "tools/modelgen/ModelSet.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace ModelGen {

namespace {

// White base colour, so the colours set on the shapes show as they are.
Material Flat(const std::string& name, float metallic = 0.0f, float roughness = 0.9f) {
    return Material{name, glm::vec4(1.0f), glm::vec3(0.0f), metallic, roughness, false};
}

Material Glowing(const std::string& name, const glm::vec4& color) {
    return Material{name, color, Colors::Rgb(color), 0.0f, 0.5f, false};
}

// Leaves the geometry where it was drawn, in the node's own frame, whereas AddPiece moves it to
// centre on the node.
int AddMeshNode(Model& model, int parent, const std::string& name, Geometry geometry, int material,
                const glm::vec3& position = glm::vec3(0.0f)) {
    Node node;
    node.Name = name;
    node.Parent = parent;
    node.Translation = position;
    node.MeshIndex = model.AddMesh(name, std::move(geometry), material);
    return model.AddNode(std::move(node));
}

Geometry Merge(std::span<const Geometry> parts) {
    Geometry all;
    for (const Geometry& part : parts) {
        all.Append(part);
    }
    return all;
}

// The intact model on a node named after the model, and its pieces under "Pieces".
Model Breakable(const std::string& name, std::span<const Geometry> parts, std::span<const Plane> cuts,
                const glm::vec4& cap, Material material) {
    Model model;
    model.Name = name;
    const int mat = model.AddMaterial(std::move(material));
    AddMeshNode(model, -1, name, Merge(parts), mat);
    const int group = AddGroup(model, -1, "Pieces");
    // The cuts are made on the separate parts, not on the merged mesh, which Merge built as a
    // copy. AddPiece gives each piece's offset to its node, so the pieces lie in the same place as
    // the intact mesh.
    const std::vector<Geometry> pieces = CutIntoPieces(parts, cuts, cap);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        AddPiece(model, group, name + "_Piece" + std::to_string(i), pieces[i], mat);
    }
    return model;
}

Geometry BoxPart(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color, float bevel = 0.0f,
                 const glm::vec3& euler = {0, 0, 0}) {
    Geometry g;
    g.SetColor(color);
    g.SetTransform(Place(centre, euler));
    Shapes::Box(g, size, bevel);
    return g;
}

// A wooden crate: planked sides inside a frame of battens.
std::vector<Geometry> CrateParts(float size, const glm::vec4& boards, const glm::vec4& frame) {
    const float h = size * 0.5f;
    const float t = size * 0.09f; // batten width
    // The inner box is 0.96 of the size, so its faces lie 0.02 * size behind the frame's: 0.016 on
    // a crate of 0.8.
    std::vector<Geometry> parts{BoxPart({0, h, 0}, glm::vec3(size * 0.96f), boards, size * 0.01f)};
    // Axis a is the way a batten runs, and u and v choose one of the four edges along it, which
    // makes 12 battens. For size 0.8, t is 0.072 and the offset h - t / 2 is 0.364, so each
    // batten's outer face lands on 0.4, flush with the crate's edge.
    for (int a = 0; a < 3; ++a) {
        for (const float u : {-1.0f, 1.0f}) {
            for (const float v : {-1.0f, 1.0f}) {
                glm::vec3 centre(0.0f);
                glm::vec3 extent(t);
                extent[a] = size;
                centre[(a + 1) % 3] = u * (h - t * 0.5f);
                centre[(a + 2) % 3] = v * (h - t * 0.5f);
                centre.y += h;
                parts.push_back(BoxPart(centre, extent, frame, t * 0.1f));
            }
        }
    }
    return parts;
}

} // namespace

Model BuildCrate(const Inputs&) {
    const std::vector<Geometry> parts = CrateParts(0.8f, Colors::Wood, Colors::WoodDark);
    // Diagonal braces on the four sides.
    std::vector<Geometry> all = parts;
    for (int i = 0; i < 4; ++i) {
        const float yaw = 90.0f * static_cast<float>(i);
        // The right-hand Place acts first and sets a brace on the +Z face at a 45 degree slant;
        // the left-hand one turns it about the upright axis to side i and lifts it to mid-height.
        // The brace spans z = 0.37 to 0.41, sunk into the boards at 0.384 and 0.01 proud of the
        // frame.
        const glm::mat4 side = Place({0, 0.4f, 0}, {0, yaw, 0}) * Place({0, 0, 0.39f}, {0, 0, 45});
        Geometry brace;
        brace.SetColor(Colors::WoodDark);
        brace.SetTransform(side);
        Shapes::Box(brace, {0.95f, 0.07f, 0.04f});
        all.push_back(brace);
    }
    // Each plane is a normal and a distance along it. Three square to each other split the crate
    // into eight regions, and their off-centre places make those unequal.
    const std::vector<Plane> cuts{{{1, 0, 0}, 0.03f}, {{0, 1, 0}, 0.37f}, {{0, 0, 1}, -0.02f}};
    return Breakable("Crate", all, cuts, Colors::WoodCut, Flat("Wood"));
}

Model BuildCoinBox(const Inputs&) {
    std::vector<Geometry> parts = CrateParts(0.6f, {0.2f, 0.32f, 0.62f, 1.0f}, Colors::Gold);
    // A coin on every side.
    for (int i = 0; i < 4; ++i) {
        Geometry coin;
        coin.SetColor(Colors::Gold);
        // The coin's axis turns from +Y to +Z, so it spans z = 0.29 to 0.32 and stands 0.02 out
        // from the frame's face at 0.3.
        coin.SetTransform(Place({0, 0.3f, 0}, {0, 90.0f * static_cast<float>(i), 0}) *
                          Place({0, 0, 0.29f}, {90, 0, 0}));
        Shapes::Frustum(coin, 0.11f, 0.1f, 0.0f, 0.03f, 10);
        parts.push_back(coin);
    }
    const std::vector<Plane> cuts{{{1, 0, 0}, 0.02f}, {{0, 1, 0}, 0.32f}};
    return Breakable("CoinBox", parts, cuts, Colors::WoodCut, Flat("CoinBox", 0.2f, 0.6f));
}

Model BuildBarrel(const Inputs&) {
    Geometry g;
    const std::vector<glm::vec2> profile{{0.0f, 0.0f},   {0.25f, 0.0f},   {0.27f, 0.08f}, {0.29f, 0.16f},
                                         {0.31f, 0.3f},  {0.315f, 0.45f}, {0.31f, 0.6f},  {0.29f, 0.74f},
                                         {0.27f, 0.82f}, {0.25f, 0.9f},   {0.0f, 0.9f}};
    // Eleven points make ten stretches with one colour each. The steel hoops are entries 1, 4 and
    // 7, at heights 0 to 0.08, 0.3 to 0.45 and 0.74 to 0.82; adding a point means adding a band.
    const std::vector<glm::vec4> bands{Colors::WoodDark,  Colors::SteelDark, Colors::Wood, Colors::Wood,
                                       Colors::SteelDark, Colors::Wood,      Colors::Wood, Colors::SteelDark,
                                       Colors::Wood,      Colors::WoodLight};
    Shapes::Lathe(g, profile, 12, bands);
    const std::vector<Plane> cuts{{{1, 0, 0.2f}, 0.01f}, {{-0.2f, 0, 1}, 0.02f}, {{0, 1, 0}, 0.47f}};
    return Breakable("Barrel", std::span(&g, 1), cuts, Colors::WoodCut, Flat("Wood"));
}

Model BuildRock(const Inputs&) {
    Geometry g;
    g.SetColor(Colors::Stone);
    g.SetTransform(Place({0, 0.32f, 0}, {0, 20, 0}, {1.3f, 0.75f, 1.0f}));
    Shapes::Rock(g, 0.45f, 0.18f, 7u);
    const std::vector<Plane> cuts{{{1, 0.2f, 0}, 0.05f}, {{0, 0.3f, 1}, 0.08f}};
    return Breakable("Rock", std::span(&g, 1), cuts, Colors::StoneCut, Flat("Stone"));
}

Model BuildHydrant(const Inputs&) {
    Model model;
    model.Name = "Hydrant";
    const int mat = model.AddMaterial(Flat("Hydrant", 0.2f, 0.6f));
    // The body: flange, barrel and shoulder; its node's height scale is what pulses on a burst.
    Geometry body;
    const std::vector<glm::vec2> profile{{0.0f, 0.0f},   {0.17f, 0.0f}, {0.17f, 0.05f},
                                         {0.13f, 0.07f}, {0.12f, 0.5f}, {0.14f, 0.52f},
                                         {0.14f, 0.56f}, {0.1f, 0.58f}, {0.0f, 0.58f}};
    const std::vector<glm::vec4> bands{Colors::HydrantDark, Colors::HydrantDark, Colors::HydrantRed,
                                       Colors::HydrantRed,  Colors::HydrantDark, Colors::HydrantDark,
                                       Colors::HydrantRed};
    Shapes::Lathe(body, profile, 10, bands);
    body.SetColor(Colors::HydrantRed);
    body.SetTransform(Place({0, 0.36f, 0.11f}, {90, 0, 0}));
    Shapes::Frustum(body, 0.065f, 0.06f, 0.0f, 0.07f, 8);
    body.SetColor(Colors::Steel);
    body.SetTransform(Place({0, 0.36f, 0.18f}, {90, 0, 0}));
    Shapes::Frustum(body, 0.045f, 0.04f, 0.0f, 0.03f, 6);
    AddMeshNode(model, -1, "Body", std::move(body), mat);

    // The cap that bursts upwards, and the two side outlets whose caps fly off sideways.
    Geometry cap;
    cap.SetColor(Colors::HydrantRed);
    const std::vector<glm::vec2> dome{
        {0.0f, 0.58f}, {0.11f, 0.58f}, {0.1f, 0.64f}, {0.06f, 0.68f}, {0.0f, 0.69f}};
    // The dome starts at 0.58, the height of the body's top, so it sits straight on it. It must be
    // drawn before the knob's SetTransform, or it would be lifted by 0.69.
    Shapes::Lathe(cap, dome, 10);
    cap.SetColor(Colors::Steel);
    cap.SetTransform(Place({0, 0.69f, 0}));
    Shapes::Frustum(cap, 0.03f, 0.025f, 0.0f, 0.04f, 5);
    AddPiece(model, -1, "Cap", std::move(cap), mat);
    for (const bool left : {true, false}) {
        const float out = left ? 1.0f : -1.0f;
        Geometry outlet;
        outlet.SetColor(Colors::HydrantRed);
        // Turning by -90 degrees about Z sends +Y to +X for the left side, and +90 sends it to -X
        // for the right. The outlet reaches from 0.1 to 0.19, which is where the lid begins.
        outlet.SetTransform(Place({out * 0.1f, 0.42f, 0}, {0, 0, -out * 90.0f}));
        Shapes::Frustum(outlet, 0.05f, 0.045f, 0.0f, 0.09f, 8);
        AddMeshNode(model, -1, left ? "LeftOutlet" : "RightOutlet", std::move(outlet), mat);
        Geometry lid;
        lid.SetColor(Colors::Steel);
        lid.SetTransform(Place({out * 0.19f, 0.42f, 0}, {0, 0, -out * 90.0f}));
        Shapes::Frustum(lid, 0.052f, 0.04f, 0.0f, 0.035f, 6);
        AddPiece(model, -1, left ? "LeftShard" : "RightShard", std::move(lid), mat);
        // Where a jet starts; the node's forward (-Z) points along the jet.
        Node origin;
        origin.Name = left ? "RayOrigin1" : "RayOrigin2";
        origin.Translation = {out * 0.22f, 0.42f, 0.0f};
        // A yaw of -90 degrees carries -Z to +X for the left, and +90 carries it to -X for the
        // right. The 0.22 puts the jet 0.03 past the outlet's end.
        origin.Rotation = glm::angleAxis(glm::radians(-out * 90.0f), glm::vec3(0, 1, 0));
        model.AddNode(std::move(origin));
    }
    return model;
}

Model BuildElectricityTower(const Inputs&) {
    Model model;
    model.Name = "ElectricityTower";
    const int mat = model.AddMaterial(Flat("Tower", 0.3f, 0.6f));
    const float height = 3.2f;
    const float base = 0.45f;
    const float top = 0.16f;
    Geometry tower;
    // Four legs leaning in, striped yellow and black.
    const int stripes = 8;
    for (int corner = 0; corner < 4; ++corner) {
        const float sx = corner & 1 ? 1.0f : -1.0f;
        const float sz = corner & 2 ? 1.0f : -1.0f;
        for (int i = 0; i < stripes; ++i) {
            // a and b are the stripe's lower and upper ends as fractions of the height. The first
            // stripe goes from 0 to 0.125, where the leg has moved in from 0.45 to 0.45 - 0.29 *
            // 0.125 = 0.414.
            const float a = static_cast<float>(i) / stripes;
            const float b = static_cast<float>(i + 1) / stripes;
            const float ra = base + (top - base) * a;
            const float rb = base + (top - base) * b;
            const glm::vec3 p0(sx * ra, height * a, sz * ra);
            const glm::vec3 p1(sx * rb, height * b, sz * rb);
            const glm::vec3 mid = (p0 + p1) * 0.5f;
            // atan(0.29 / 3.2) is about 5.2 degrees, used about both x and z, with signs that tip
            // each leg towards the middle.
            const float lean = glm::degrees(std::atan2(base - top, height));
            tower.SetColor(i % 2 == 0 ? Colors::WarningYellow : Colors::WarningBlack);
            tower.SetTransform(Place(mid, {-sz * lean, 0, sx * lean}));
            // The extra 0.002 makes neighbouring stripes overlap slightly, which keeps hairline
            // gaps out of the leg.
            Shapes::Box(tower, {0.09f, glm::length(p1 - p0) + 0.002f, 0.09f});
        }
    }
    // Cross braces on every side at three heights, and the platform at the top.
    tower.SetColor(Colors::SteelDark);
    for (const float level : {0.25f, 0.5f, 0.75f}) {
        // The same taper as the legs, so a brace's ends lie on the legs' centre lines: at level
        // 0.25, r is 0.3775 and the brace is 0.755 long.
        const float r = base + (top - base) * level;
        for (int side = 0; side < 4; ++side) {
            tower.SetTransform(Place({0, height * level, 0}, {0, 90.0f * static_cast<float>(side), 0}) *
                               Place({0, 0, r}));
            Shapes::Box(tower, {2.0f * r, 0.04f, 0.04f});
        }
    }
    tower.SetColor(Colors::WarningBlack);
    tower.SetTransform(Place({0, height + 0.03f, 0}));
    Shapes::Box(tower, {2.0f * top + 0.14f, 0.06f, 2.0f * top + 0.14f});
    tower.SetColor(Colors::Steel);
    tower.SetTransform(Place({0, height + 0.06f, 0}));
    Shapes::Frustum(tower, 0.05f, 0.03f, 0.0f, 0.3f, 6);
    // A danger sign low on the front.
    tower.SetColor(Colors::WarningYellow);
    tower.SetTransform(Place({0, 0.9f, base - 0.1f + 0.05f}, {0, 0, 45}));
    Shapes::Box(tower, {0.22f, 0.22f, 0.02f});
    AddMeshNode(model, -1, "Tower", std::move(tower), mat);

    Geometry tip;
    // White, because the material already carries the glow's colour and a tinted shape would tint
    // it twice.
    tip.SetColor({1, 1, 1, 1});
    tip.SetTransform(Place({0, height + 0.42f, 0}));
    Shapes::Sphere(tip, 0.13f, 8, 6);
    const int glow = model.AddMaterial(Glowing("Tip", Colors::Electricity));
    AddPiece(model, -1, "Tip", std::move(tip), glow);
    AddGroup(model, -1, "RayOrigin", {0, height + 0.42f, 0});
    return model;
}

Model BuildTree(const Inputs&) {
    Model model;
    model.Name = "Tree";
    const int mat = model.AddMaterial(Flat("Tree"));
    Geometry g;
    g.SetColor(Colors::Bark);
    Shapes::Frustum(g, 0.14f, 0.09f, 0.0f, 1.1f, 6);
    // Each tier is (radius, base height, cone height). The cones overlap: 0.8 to 2.3, 1.35 to 2.6
    // and 1.85 to 2.85, and the trunk's top at 1.1 is hidden in the first.
    const std::array<glm::vec3, 3> tiers{glm::vec3(1.0f, 0.8f, 1.5f), glm::vec3(0.8f, 1.35f, 1.25f),
                                         glm::vec3(0.55f, 1.85f, 1.0f)};
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        g.SetColor(i % 2 == 0 ? Colors::Leaves : Colors::LeavesDark);
        // Eight sides are 45 degrees apart, so a step of 22.5 puts one tier's corners over the
        // flats of the tier beneath.
        g.SetTransform(Place({0, tiers[i].y, 0}, {0, 22.5f * static_cast<float>(i), 0}));
        Shapes::Frustum(g, tiers[i].x, 0.0f, 0.0f, tiers[i].z, 8);
    }
    AddMeshNode(model, -1, "Tree", std::move(g), mat);
    return model;
}

namespace {

// One storey, 4 m square and 3 m high, windows on every side; with `door`, the front (+Z) has a
// door under an awning in place of its middle window.
Model BuildingStorey(const std::string& name, bool door) {
    Model model;
    model.Name = name;
    const int mat = model.AddMaterial(Flat("Building"));
    Geometry g;
    g.SetColor(Colors::Plaster);
    g.SetTransform(Place({0, 1.5f, 0}));
    Shapes::Box(g, {4.0f, 3.0f, 4.0f});
    g.SetColor(Colors::Brick);
    g.SetTransform(Place({0, 0.15f, 0}));
    Shapes::Box(g, {4.06f, 0.3f, 4.06f});
    // This band spans 2.86 to 3.04, past the storey's top at 3, so it covers the joint with
    // whatever stands on it.
    g.SetTransform(Place({0, 2.95f, 0}));
    Shapes::Box(g, {4.1f, 0.18f, 4.1f});
    for (int side = 0; side < 4; ++side) {
        // Everything on a wall is placed for the +Z side and then turned as a whole; side 0 is not
        // turned, so it is the front.
        const glm::mat4 face = Place({0, 0, 0}, {0, 90.0f * static_cast<float>(side), 0});
        for (const float x : {-1.1f, 0.0f, 1.1f}) {
            if (door && side == 0 && x == 0.0f) {
                g.SetColor(Colors::WoodDark);
                g.SetTransform(face * Place({0, 1.1f, 2.0f}));
                Shapes::Box(g, {1.0f, 2.0f, 0.08f});
                g.SetColor(Colors::Wood);
                g.SetTransform(face * Place({0, 1.05f, 2.03f}));
                Shapes::Box(g, {0.84f, 1.9f, 0.06f});
                g.SetColor(Colors::Gold);
                g.SetTransform(face * Place({0.3f, 1.05f, 2.07f}));
                Shapes::Box(g, {0.06f, 0.06f, 0.04f});
                g.SetColor(Colors::Roof);
                // A positive x turn lowers the outer edge; the inner one reaches z = 2.3 - 0.35 *
                // cos 20 = 1.97, inside the wall at 2.0.
                g.SetTransform(face * Place({0, 2.3f, 2.3f}, {20, 0, 0}));
                Shapes::Box(g, {1.5f, 0.08f, 0.7f});
                continue;
            }
            g.SetColor(Colors::WoodDark);
            g.SetTransform(face * Place({x, 1.6f, 2.0f}));
            Shapes::Box(g, {0.78f, 1.18f, 0.06f});
            g.SetColor(Colors::Window);
            // The pane's front is at 2.05 and the frame's at 2.03: the difference keeps the two
            // surfaces from flickering in one plane.
            g.SetTransform(face * Place({x, 1.6f, 2.02f}));
            Shapes::Box(g, {0.64f, 1.04f, 0.06f});
            g.SetColor(Colors::Plaster);
            g.SetTransform(face * Place({x, 0.98f, 2.06f}));
            Shapes::Box(g, {0.86f, 0.08f, 0.14f});
        }
    }
    AddMeshNode(model, -1, name, std::move(g), mat);
    return model;
}

} // namespace

Model BuildBuildingBlock(const Inputs&) {
    return BuildingStorey("BuildingBlock", false);
}

Model BuildBuildingEntrance(const Inputs&) {
    return BuildingStorey("BuildingEntrance", true);
}

Model BuildBuildingRoof(const Inputs&) {
    Model model;
    model.Name = "BuildingRoof";
    const int mat = model.AddMaterial(Flat("Roof"));
    Geometry g;
    g.SetColor(Colors::Roof);
    // With four sides the cone is a pyramid, and the 45 degree turn lines its edges up with the
    // walls. Half its width is 3.1 * cos 45 = 2.19, an overhang of 0.19 past a storey's 2.0.
    g.SetTransform(Place({0, 0, 0}, {0, 45, 0}));
    Shapes::Frustum(g, 3.1f, 0.0f, 0.0f, 1.6f, 4);
    g.SetColor(Colors::Brick);
    // The chimney starts at 0.5, below the roof's slope at its position, so its foot is buried,
    // and ends at 1.7, above the peak at 1.6.
    g.SetTransform(Place({0.9f, 1.1f, 0.6f}));
    Shapes::Box(g, {0.4f, 1.2f, 0.4f});
    AddMeshNode(model, -1, "BuildingRoof", std::move(g), mat);
    return model;
}

Model BuildFenceWood(const Inputs&) {
    // A 2 m section: two posts, two rails and five pickets; each board is a piece of its own.
    std::vector<Geometry> parts;
    for (const float x : {-0.95f, 0.95f}) {
        parts.push_back(BoxPart({x, 0.5f, 0}, {0.1f, 1.0f, 0.1f}, Colors::WoodDark, 0.01f));
    }
    for (const float y : {0.3f, 0.75f}) {
        parts.push_back(BoxPart({0, y, -0.07f}, {1.8f, 0.09f, 0.04f}, Colors::Wood, 0.005f));
    }
    for (int i = 0; i < 5; ++i) {
        const float x = -0.64f + 0.32f * static_cast<float>(i);
        Geometry picket = BoxPart({x, 0.48f, -0.03f}, {0.14f, 0.86f, 0.03f}, Colors::WoodLight, 0.005f);
        picket.SetColor(Colors::WoodLight);
        // A square of 0.099 on its corner is 0.14 across, the picket's width, and centred on the
        // picket's top at 0.91 it gives a point at 0.98. Being in the same geometry, it stays with
        // its picket as one piece.
        picket.SetTransform(Place({x, 0.91f, -0.03f}, {0, 0, 45}));
        Shapes::Box(picket, {0.099f, 0.099f, 0.03f});
        parts.push_back(picket);
    }
    Model model;
    model.Name = "FenceWood";
    const int mat = model.AddMaterial(Flat("Wood"));
    AddMeshNode(model, -1, "FenceWood", Merge(parts), mat);
    const int group = AddGroup(model, -1, "Pieces");
    // No cuts are needed: parts 0 and 1 are posts, 2 and 3 rails, 4 to 8 pickets.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        AddPiece(model, group, "FenceWood_Piece" + std::to_string(i), parts[i], mat);
    }
    return model;
}

Model BuildFenceMetal(const Inputs&) {
    Model model;
    model.Name = "FenceMetal";
    const int mat = model.AddMaterial(Flat("Steel", 0.7f, 0.45f));
    Geometry g;
    for (const float x : {-1.0f, 1.0f}) {
        g.SetColor(Colors::SteelDark);
        g.SetTransform(Place({x, 0, 0}));
        Shapes::Frustum(g, 0.045f, 0.04f, 0.0f, 1.1f, 6);
        g.SetTransform(Place({x, 1.1f, 0}));
        Shapes::Sphere(g, 0.055f, 6, 4);
    }
    g.SetColor(Colors::Steel);
    for (const float y : {0.2f, 0.55f, 0.9f}) {
        // Lying along x, the rails run from -1 to 1, from post centre to post centre.
        g.SetTransform(Place({0, y, 0}, {0, 0, 90}));
        Shapes::Frustum(g, 0.025f, 0.025f, -1.0f, 1.0f, 6);
    }
    AddMeshNode(model, -1, "FenceMetal", std::move(g), mat);
    return model;
}

Model BuildCoin(const Inputs&) {
    // Stands on its edge facing +Z, centred on its origin, so it spins about Y.
    Model model;
    model.Name = "Coin";
    const int mat = model.AddMaterial(
        Material{"Gold", glm::vec4(1.0f), glm::vec3(0.3f, 0.2f, 0.02f), 0.8f, 0.35f, false});
    Geometry g;
    // Brings the profile's height axis to +Z, which makes the two flat ends the coin's faces.
    g.SetTransform(Place({0, 0, 0}, {90, 0, 0}));
    const std::vector<glm::vec2> profile{{0.0f, -0.02f},  {0.1f, -0.02f},  {0.13f, -0.025f}, {0.15f, -0.015f},
                                         {0.15f, 0.015f}, {0.13f, 0.025f}, {0.1f, 0.02f},    {0.0f, 0.02f}};
    const std::vector<glm::vec4> bands{Colors::Gold, Colors::GoldDark, Colors::Gold, Colors::Gold,
                                       Colors::Gold, Colors::GoldDark, Colors::Gold};
    Shapes::Lathe(g, profile, 14, bands);
    // A raised star on both faces.
    g.SetColor(Colors::Gold);
    for (const float face : {1.0f, -1.0f}) {
        // Each five-sided shape starts at 0.015, below the face at 0.02, and rises to 0.033, so
        // 0.013 of it shows. The sign of `face` points it along +Z or -Z.
        g.SetTransform(Place({0, 0, face * 0.015f}, {face * 90.0f, 0, 0}));
        Shapes::Frustum(g, 0.065f, 0.04f, 0.0f, 0.018f, 5);
    }
    AddMeshNode(model, -1, "Coin", std::move(g), mat);
    return model;
}

} // namespace ModelGen
