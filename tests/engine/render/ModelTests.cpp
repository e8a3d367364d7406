// Model files: what the loader reads from small hand-made .glb files, and what it refuses.
#include "ModelFixtures.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Registration.h"
#include "tests/support/TempAssetRoot.h"

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <sstream>

using namespace Engine;
using namespace Engine::Render;
using Testing::GlbWriter;

namespace {

// Builds small .glb files in memory, loads them through the asset database and compares the model
// data with the numbers that went in. Load ties the parts together: it writes the bytes under the
// fixture's temporary root and asks the database for the same relative path, so error messages can
// be checked for that path. The accepted files cover skinning, node placement and animation
// sampling; the refused ones come from Triangle, SkinnedStrip or a bare writer, with one thing
// wrong in each. The last test hands files from disk straight to ReadGlb and leaves the database
// out.
class Models : public testing::Test {
protected:
    // Runs before the test body, so the render types are registered by the time Load asks for a
    // ModelAsset.
    void SetUp() override { Render::RegisterTypes(); }
    // Runs before the fixture's members are destroyed, so the database is reset while the
    // temporary root still exists.
    void TearDown() override { Data::AssetDatabase::Reset(); }

    // The write has to come first, as the database is given a path and not the bytes. Use a new
    // name for each file within a test: the path is what names the asset.
    Result<const ModelAsset*> Load(const std::string& name, const std::string& bytes) {
        root.Write("models/" + name + ".glb", bytes);
        return Data::AssetDatabase::Load<ModelAsset>("models/" + name + ".glb");
    }

    Testing::TempAssetRoot root{"sh_models"};
};

// Compares by component with a tolerance, as normalised integers and decomposed matrices don't
// come back exact: 23170 / 32767 is 0.70711, not 0.7071. Callers pad a vec3 with a fourth
// component that is equal on both sides.
void ExpectNear(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
    }
}

TEST_F(Models, SkinnedStripRoundTrips) {
    const Result<const ModelAsset*> loaded = Load("strip", ModelFixtures::SkinnedStrip());
    // An ASSERT and not an EXPECT: the next line takes the value, which a failed load doesn't
    // have.
    ASSERT_TRUE(loaded) << loaded.Error();
    const ModelData& model = loaded.Value()->Data();

    ASSERT_EQ(model.Meshes.size(), 1u);
    const ModelMesh& mesh = model.Meshes[0];
    EXPECT_EQ(mesh.Name, "Strip");
    EXPECT_TRUE(mesh.Skinned);
    ASSERT_EQ(mesh.Primitives.size(), 1u);
    const ModelPrimitive& strip = mesh.Primitives[0];
    const MeshData& data = strip.Mesh;
    ASSERT_EQ(data.Positions.size(), 6u);
    // Vertex 5 is the right end of the top row, the last one in the file, so a wrong stride or
    // count shows here.
    EXPECT_EQ(data.Positions[5], glm::vec3(0.5f, 2.0f, 0.0f));
    EXPECT_EQ(data.Normals[3], glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(data.Uvs[3], glm::vec2(1.0f, 0.5f));
    ExpectNear(data.Colors[2], glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)); // bytes read as normalised
    // The file stores these as 16-bit numbers; the loader widens them to 32 bits and keeps the
    // winding order.
    EXPECT_EQ(data.Indices, (std::vector<std::uint32_t>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}));
    EXPECT_EQ(data.LocalBounds.Max, glm::vec3(0.5f, 2.0f, 0.0f));
    // Weights come out normalised; unweighted slots name joint 0.
    ExpectNear(data.Weights[2], glm::vec4(0.5f, 0.5f, 0.0f, 0.0f));
    ExpectNear(data.Joints[2], glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    ExpectNear(data.Joints[4], glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    // Joint 0 moves the bottom two rows, joint 1 the top two.
    ASSERT_EQ(strip.Joints.size(), 2u);
    for (const JointBounds& j : strip.Joints) {
        // The boxes are in mesh space: Tip's inverse bind matrix would have moved its rows from 1
        // .. 2 down to 0 .. 1. The middle row at y = 1 counts for both joints, as each has half
        // its weight.
        EXPECT_EQ(j.Box.Min.y, j.Joint == 0 ? 0.0f : 1.0f);
        EXPECT_EQ(j.Box.Max.y, j.Joint == 0 ? 1.0f : 2.0f);
    }

    ASSERT_EQ(model.Materials.size(), 1u);
    // An index into the model's Materials.
    EXPECT_EQ(strip.Material, 0);
    ExpectNear(model.Materials[0].BaseColor, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    ExpectNear(glm::vec4(model.Materials[0].Emissive, 0.0f), glm::vec4(0.1f, 0.2f, 0.3f, 0.0f));

    ASSERT_EQ(model.Skins.size(), 1u);
    const ModelSkin& skin = model.Skins[0];
    // A joint is named by its path from the top node, parents first and joined by slashes, so Tip
    // under Root becomes "Root/Tip".
    EXPECT_EQ(skin.JointPaths, (std::vector<std::string>{"Root", "Root/Tip"}));
    // glm indexes columns first, so [1][3] is the second joint's translation column. Tip rests one
    // unit up, and its inverse bind moves vertices one unit back down.
    EXPECT_EQ(skin.InverseBind[1][3], glm::vec4(0.0f, -1.0f, 0.0f, 1.0f));
    // Lookup by name gives an index, and -1 for a name the model doesn't have, as the last line of
    // this test checks.
    EXPECT_EQ(loaded.Value()->FindMesh("Strip"), 0);
    EXPECT_EQ(loaded.Value()->SkinOf(0), 0);
    EXPECT_EQ(loaded.Value()->FindMesh("Nope"), -1);
}

TEST_F(Models, NodeTreeKeepsParentsAndPlacements) {
    GlbWriter w;
    const int positions = w.Accessor<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, GlbWriter::Float, "VEC3");
    // Accessor returns the number the JSON refers to, so it is spliced into the text instead of
    // being written out by hand.
    w.Set("meshes", R"([{"primitives": [{"attributes": {"POSITION": )" + std::to_string(positions) + "}}]}]");
    // A matrix node (scale 2, a quarter turn about Y, moved by (1, 2, 3)) between TRS nodes.
    w.Set("nodes", R"([
        {"name": "Top", "children": [1, 2], "translation": [0, 1, 0]},
        {"name": "Turned", "matrix": [0, 0, -2, 0,  0, 2, 0, 0,  2, 0, 0, 0,  1, 2, 3, 1], "children": [3]},
        {"name": "Side", "rotation": [0, 0, 0.7071068, 0.7071068], "scale": [1, 3, 1]},
        {"name": "Leaf", "mesh": 0},
        {"name": "Alone"}])");
    const Result<const ModelAsset*> loaded = Load("tree", w.Build());
    ASSERT_TRUE(loaded) << loaded.Error();
    const ModelData& model = loaded.Value()->Data();
    ASSERT_EQ(model.Nodes.size(), 5u);
    // Nodes 0 and 4 appear in no children list, which makes them the roots, in file order.
    EXPECT_EQ(model.Roots, (std::vector<int>{0, 4}));
    EXPECT_EQ(model.Nodes[0].Children, (std::vector<int>{1, 2}));
    // The file lists children only; the parent index is worked out from those lists. Leaf is named
    // by Turned, node 1.
    EXPECT_EQ(model.Nodes[3].Parent, 1);
    EXPECT_EQ(model.Nodes[3].Mesh, 0);
    // The loader splits the matrix into translation, rotation and scale. The translation is the
    // last four numbers of the column-major matrix without the final 1.
    EXPECT_EQ(model.Nodes[1].Translation, glm::vec3(1, 2, 3));
    // Each of the first three columns has length 2, for example (0, 0, -2), and that length is the
    // scale on its axis.
    ExpectNear(glm::vec4(model.Nodes[1].Scale, 0), glm::vec4(2, 2, 2, 0));
    // Turns a vector instead of comparing quaternions, as q and -q are the same rotation. The
    // matrix's first column divided by its scale of 2 gives (0, 0, -1).
    const glm::vec3 turnedX = model.Nodes[1].Rotation * glm::vec3(1, 0, 0);
    ExpectNear(glm::vec4(turnedX, 0), glm::vec4(0, 0, -1, 0));
    // glTF stores quaternions as x, y, z, w while glm's constructor takes w first. Read properly
    // this is a quarter turn about Z, which takes X to Y; with the order mixed up, X would land on
    // -X.
    const glm::vec3 sideX = model.Nodes[2].Rotation * glm::vec3(1, 0, 0);
    ExpectNear(glm::vec4(sideX, 0), glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(model.Nodes[2].Scale, glm::vec3(1, 3, 1));
    // No normals in the file: made smooth from the faces (this triangle faces +Z).
    ExpectNear(glm::vec4(model.Meshes[0].Primitives[0].Mesh.Normals[1], 0), glm::vec4(0, 0, 1, 0));
}

TEST_F(Models, AnimationChannelsSampleLinearAndStep) {
    GlbWriter w;
    const int positions = w.Accessor<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, GlbWriter::Float, "VEC3");
    // The three samplers below share these key times, so key i of each output belongs to time i.
    const int times = w.Accessor<float>({0.0f, 1.0f, 2.0f}, GlbWriter::Float, "SCALAR");
    const int moves = w.Accessor<float>({0, 0, 0, 2, 0, 0, 2, 4, 0}, GlbWriter::Float, "VEC3");
    // A half turn about Z in two steps, as normalised shorts.
    const int turns = w.Accessor<std::int16_t>({0, 0, 0, 32767, 0, 0, 23170, 23170, 0, 0, 32767, 0},
                                               GlbWriter::Short, "VEC4", R"("normalized": true)");
    const int scales = w.Accessor<float>({1, 1, 1, 3, 3, 3, 1, 1, 1}, GlbWriter::Float, "VEC3");
    const auto n = [](int i) { return std::to_string(i); };
    w.Set("meshes", R"([{"primitives": [{"attributes": {"POSITION": )" + n(positions) + "}}]}]");
    w.Set("nodes", R"([{"name": "Mover", "mesh": 0}])");
    // The first sampler gives no interpolation, which in glTF means linear; the third one spells
    // it out. Both have to sample the same way.
    w.Set("animations", R"([{"name": "Wave", "samplers": [
        {"input": )" + n(times) +
                            R"(, "output": )" + n(moves) + R"(},
        {"input": )" + n(times) +
                            R"(, "output": )" + n(turns) + R"(, "interpolation": "STEP"},
        {"input": )" + n(times) +
                            R"(, "output": )" + n(scales) + R"(, "interpolation": "LINEAR"}],
      "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}},
                   {"sampler": 1, "target": {"node": 0, "path": "rotation"}},
                   {"sampler": 2, "target": {"node": 0, "path": "scale"}}]}])");
    const Result<const ModelAsset*> loaded = Load("wave", w.Build());
    ASSERT_TRUE(loaded) << loaded.Error();
    const ModelData& model = loaded.Value()->Data();
    ASSERT_EQ(model.Animations.size(), 1u);
    const ModelAnimation& wave = model.Animations[0];
    EXPECT_EQ(wave.Name, "Wave");
    EXPECT_EQ(loaded.Value()->FindAnimation("Wave"), 0);
    // The duration is the time of the last key.
    EXPECT_FLOAT_EQ(wave.Duration, 2.0f);
    ASSERT_EQ(wave.Channels.size(), 3u);
    const ModelChannel& move = wave.Channels[0];
    const ModelChannel& turn = wave.Channels[1];
    const ModelChannel& scale = wave.Channels[2];
    EXPECT_EQ(turn.Path, ChannelPath::Rotation);
    EXPECT_EQ(turn.Interpolation, ChannelInterpolation::Step);
    EXPECT_EQ(scale.Path, ChannelPath::Scale);

    // Half-way from (0, 0, 0) to (2, 0, 0). A three-component channel leaves the fourth component
    // at 0.
    ExpectNear(SampleChannel(move, 0.5f), glm::vec4(1, 0, 0, 0));
    // Half-way through the second span, from (2, 0, 0) to (2, 4, 0), so the right pair of keys
    // must be picked.
    ExpectNear(SampleChannel(move, 1.5f), glm::vec4(2, 2, 0, 0));
    ExpectNear(SampleChannel(move, 9.0f), glm::vec4(2, 4, 0, 0)); // holds the last key
    // Before the first key the first one is held; nothing is extrapolated.
    ExpectNear(SampleChannel(move, -1.0f), glm::vec4(0, 0, 0, 0));
    // Step holds each key until the next one.
    ExpectNear(SampleChannel(turn, 0.99f), glm::vec4(0, 0, 0, 1));
    // Still the middle key, a quarter turn: 23170 / 32767 is about 0.7071. A linear sampler would
    // already have turned further.
    ExpectNear(SampleChannel(turn, 1.5f), glm::vec4(0, 0, 0.7071f, 0.7071f));
    // A key takes over exactly at its own time, not just after it.
    ExpectNear(SampleChannel(turn, 2.0f), glm::vec4(0, 0, 1, 0));
    // Half-way between the scales 3 and 1.
    ExpectNear(SampleChannel(scale, 1.5f), glm::vec4(2, 2, 2, 0));
}

// One refused file. Name only labels the failure output, Bytes is the whole file, and Says is a
// piece of text the error has to contain.
struct BrokenCase {
    const char* Name;
    std::string Bytes;
    const char* Says;
};

// A valid one-triangle file around a mesh section, for breaking one piece at a time.
std::string Triangle(const std::string& primitive, const std::string& extra = "") {
    GlbWriter w;
    // The order of these four calls fixes the accessor numbers used in the cases below: 0
    // positions, 1 indices, 2 weights, 3 joints.
    w.Accessor<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, GlbWriter::Float, "VEC3");
    // Index 7 points past the three vertices, so a primitive that uses accessor 1 as indices must
    // be refused.
    w.Accessor<std::uint16_t>({0, 1, 7}, GlbWriter::UShort, "SCALAR");
    w.Accessor<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, GlbWriter::Float, "VEC4");
    // The second vertex names joint 7 in the slot to which accessor 2 gives weight 1, so the bad
    // joint really counts.
    w.Accessor<std::uint8_t>({0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}, GlbWriter::UByte, "VEC4");
    w.Set("meshes", R"([{"primitives": [)" + primitive + "]}]");
    std::string json = w.Json();
    // Puts the extra text just before the JSON's closing brace, so it has to start with a comma,
    // as in `, "nodes": [...]`. The binary part stays as it was.
    json.insert(json.size() - 1, extra);
    return GlbWriter::Pack(json, w.Bin());
}

TEST_F(Models, BrokenOrUnsupportedFilesAreRefusedNamingWhatIsWrong) {
    std::string truncated = ModelFixtures::SkinnedStrip();
    // Cuts into the end of the file while the lengths written earlier in it still describe the
    // whole.
    truncated.resize(truncated.size() - 40);
    GlbWriter outside;
    outside.Set("buffers", R"([{"byteLength": 36, "uri": "../../secret.bin"}])");
    const std::string noName = [] {
        std::string strip = ModelFixtures::SkinnedStrip("");
        return strip;
    }();
    // The primitives refer to Triangle's accessors by number: 12 is past its four, and 1 is a list
    // of 16-bit scalars that can't serve as positions. "skin0" in an expected message is the name
    // a skin without one gets from its index.
    const BrokenCase cases[] = {
        {"not glb", "{\"asset\": {}}", "not a binary glTF file"},
        {"cut short", truncated, ""},
        {"bad json", GlbWriter::Pack("{\"asset\": ", {}), ""},
        {"index past the vertices", Triangle(R"({"attributes": {"POSITION": 0}, "indices": 1})"),
         "meshes[0].primitives[0].indices: vertex 7 does not exist (3 vertices)"},
        {"accessor missing", Triangle(R"({"attributes": {"POSITION": 12}})"),
         "meshes[0].primitives[0].attributes.POSITION: accessor 12 does not exist"},
        {"wrong element type", Triangle(R"({"attributes": {"POSITION": 1}})"), "element type does not fit"},
        {"lines", Triangle(R"({"attributes": {"POSITION": 0}, "mode": 1})"), "only triangle lists"},
        {"joints without a skin",
         Triangle(R"({"attributes": {"POSITION": 0, "JOINTS_0": 3, "WEIGHTS_0": 2}})",
                  R"(, "nodes": [{"mesh": 0}])"),
         "has joints but the node gives no skin"},
        {"joint past the skin",
         Triangle(R"({"attributes": {"POSITION": 0, "JOINTS_0": 3, "WEIGHTS_0": 2}})",
                  R"(, "nodes": [{"mesh": 0, "skin": 0}, {"name": "J"}], "skins": [{"joints": [1]}])"),
         "uses joint 7 but skin \"skin0\" has 1 joints"},
        {"more than four joints",
         Triangle(R"({"attributes": {"POSITION": 0, "JOINTS_0": 3, "WEIGHTS_0": 2, "JOINTS_1": 3}})"),
         "more than four joints per vertex"},
        {"unnamed joint", noName, "skins[0].joints[0]: node 1 needs a name"},
        {"node loop",
         Triangle(R"({"attributes": {"POSITION": 0}})",
                  R"(, "nodes": [{"children": [1]}, {"children": [0]}])"),
         "its parents form a loop"},
        {"two parents",
         Triangle(R"({"attributes": {"POSITION": 0}})",
                  R"(, "nodes": [{"children": [2]}, {"children": [2]}, {}])"),
         "nodes[1].children: node 2 already has a parent"},
        {"cubic spline",
         Triangle(
             R"({"attributes": {"POSITION": 0}})",
             R"(, "nodes": [{}], "animations": [{"samplers": [{"input": 0, "output": 0, "interpolation": "CUBICSPLINE"}],
                       "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]}])"),
         "\"CUBICSPLINE\" is not supported"},
        {"morph weights",
         Triangle(R"({"attributes": {"POSITION": 0}})",
                  R"(, "nodes": [{}], "animations": [{"samplers": [{"input": 0, "output": 0}],
                       "channels": [{"sampler": 0, "target": {"node": 0, "path": "weights"}}]}])"),
         "\"weights\" is not supported"},
        {"required extension",
         Triangle(
             R"({"attributes": {"POSITION": 0}})",
             R"(, "extensionsUsed": ["KHR_draco_mesh_compression"], "extensionsRequired": ["KHR_draco_mesh_compression"])"),
         ""},
        {"outside file", outside.Build(), ""},
        {"no mesh", GlbWriter().Build(), "the file holds no mesh"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case's place in the array makes the file name, broken_0 and up, so no two cases
        // share an asset path. This needs the loop to go by reference: a copy's address would not
        // lie in the array.
        const std::string name = std::string("broken_") + std::to_string(&c - cases);
        const Result<const ModelAsset*> loaded = Load(name, c.Bytes);
        // Ends the whole test at the first file that is accepted, as there would be no error to
        // read after it.
        ASSERT_FALSE(loaded);
        const std::string& error = loaded.Error();
        // Searching backwards from position 0 can match at the start only, so this tests that the
        // message begins with the path.
        EXPECT_EQ(error.rfind("models/" + name + ".glb: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
        // An error has to stay on one line, even where it passes on a JSON parser's message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Every seed of the fuzz corpus and every file fuzzing once broke the reader with: each is read or
// refused with a message, never a crash.
TEST_F(Models, FuzzSeedsAndRegressionsAreReadOrRefused) {
    int files = 0;
    for (const char* folder : {SH_MODEL_CORPUS, SH_MODEL_REGRESSIONS}) {
        // Either folder may be absent; the count at the end still fails the test if too few files
        // were found.
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            // Binary mode keeps line-ending bytes as they are on platforms that would translate
            // them.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            // An empty file sets the stream's fail bit here, but str() still gives an empty
            // string, which ReadGlb then has to cope with.
            bytes << in.rdbuf();
            const Result<ModelData> read = ReadGlb(bytes.str());
            // Either outcome will do, but a refusal has to say something.
            EXPECT_TRUE(read.Ok() || !read.Error().empty());
            ++files;
        }
    }
    // Without this the test would pass having read nothing, for instance with a wrong folder path.
    EXPECT_GE(files, 2);
}

} // namespace
