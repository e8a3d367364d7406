// The committed model set is exactly what the generator writes, every file is valid glTF that a
// standard loader reads, and the characters fit the engine's rigs.
#include "engine/animation/Registration.h"
#include "engine/animation/Skeleton.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ModelAsset.h"
#include "tools/modelgen/ModelSet.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tiny_gltf.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// LoadGlb reads from this folder, so the tests built on it judge the committed files and not a
// fresh run of the tool. Only the byte comparison in the first test ties the two together.
const fs::path Committed = fs::path(SH_ASSET_ROOT) / "models";

// A file that can't be opened reads as empty, so one absent on both sides would compare equal. The
// folder listing in the same test catches that case, because the name is then missing from the
// committed set.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators hand over raw bytes; formatted ones would skip those that look like
    // white space. The default-constructed iterator marks the end of the file.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the generator through the shell, which splits the string at spaces, so several arguments
// travel in one string. Its error output is dropped because some tests provoke refusals on
// purpose.
int RunTool(const std::string& arguments) {
    const int status = std::system((std::string(SH_MODELGEN) + " " + arguments + " 2>/dev/null").c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 2 comes back
    // as 512. Anything but a normal exit becomes -1, which no test expects, so it can't pass for a
    // refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The ASSERT macros need a function returning void, so a failed load is recorded here and the
// caller still gets a model, perhaps an empty one. Check that a list has entries before indexing
// into it. Warnings fail the test as well as errors.
tinygltf::Model LoadGlb(const std::string& name) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error;
    std::string warning;
    const bool ok =
        loader.LoadBinaryFromFile(&model, &error, &warning, (Committed / (name + ".glb")).string());
    EXPECT_TRUE(ok) << name << ": " << error;
    EXPECT_EQ(error, "") << name;
    EXPECT_EQ(warning, "") << name;
    return model;
}

// Points at the first component of element i, so Element<float> on a position accessor gives x, y
// and z at [0], [1] and [2]. T must match the accessor's component type and i must be below its
// count, as neither is checked here. The pointer leads into the model's own buffer and dies with
// the model.
template <typename T>
const T* Element(const tinygltf::Model& model, int accessorIndex, std::size_t i) {
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    // A byteStride of 0 means the elements are tightly packed, and the stride is then the
    // element's own size: 12 bytes for three floats, 4 for four bytes.
    const std::size_t stride =
        view.byteStride != 0 ? view.byteStride : static_cast<std::size_t>(accessor.ByteStride(view));
    // The two offsets add up: the view starts somewhere in the buffer, and the accessor somewhere
    // in the view. Buffer 0 is the binary chunk inside a .glb file.
    const unsigned char* base = model.buffers[0].data.data() + view.byteOffset + accessor.byteOffset;
    return reinterpret_cast<const T*>(base + i * stride);
}

// glTF nodes list their children but not their parent, so this searches every child list. A node
// has at most one parent, which makes the first hit the answer; -1 means a root and ends the
// upward walks in NodePath and Global.
int Parent(const tinygltf::Model& model, int node) {
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        for (const int child : model.nodes[i].children) {
            if (child == node) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// Joins the names from the root down, as in "Hips/Spine". Every ancestor counts, so a wrapper node
// put above the top bone would change all the paths that ExpectSkinMatchesRig compares.
std::string NodePath(const tinygltf::Model& model, int node) {
    std::string path = model.nodes[static_cast<std::size_t>(node)].name;
    for (int p = Parent(model, node); p >= 0; p = Parent(model, p)) {
        path = model.nodes[static_cast<std::size_t>(p)].name + "/" + path;
    }
    return path;
}

// Returns the first match in file order, at any depth, or -1. glTF doesn't demand unique names, so
// a second node of the same name would go unnoticed.
int FindNode(const tinygltf::Model& model, const std::string& name) {
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Translation times rotation, so a point is turned first and moved afterwards. A field left out of
// the file is an empty vector here and counts as identity. Scale and matrix are not read, so this
// suits only nodes placed by translation and rotation.
glm::mat4 Local(const tinygltf::Node& node) {
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3) {
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    }
    if (node.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w while this constructor takes w first, hence index
        // 3 in front.
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    }
    return m;
}

glm::mat4 Global(const tinygltf::Model& model, int node) {
    glm::mat4 m(1.0f);
    for (int n = node; n >= 0; n = Parent(model, n)) {
        // Each ancestor is multiplied on from the left: for a root A with child B the result is A
        // * B, which takes B's space to the model's.
        m = Local(model.nodes[static_cast<std::size_t>(n)]) * m;
    }
    return m;
}

TEST(ModelSet, CommittedFilesAreExactlyWhatTheToolWrites) {
    const fs::path out = fs::temp_directory_path() / ("modelgen_" + std::to_string(::getpid()));
    // Process ids recur, and a run that stopped at the ASSERT below leaves its folder behind. A
    // stale file from it could stand in for one the tool failed to write.
    fs::remove_all(out);
    ASSERT_EQ(RunTool(std::string(SH_ASSET_ROOT) + " " + out.string()), 0);
    std::set<std::string> made;
    for (const ModelGen::Recipe& recipe : ModelGen::Recipes()) {
        const std::string file = std::string(recipe.Name) + ".glb";
        made.insert(file);
        EXPECT_EQ(ReadBytes(out / file), ReadBytes(Committed / file))
            << file << " differs from the tool's output: run the `models` target and commit the result";
    }
    // The loop above looks only at names the recipes know. Listing the folder also finds
    // leftovers, such as the file of a recipe that was renamed or removed. Every entry counts,
    // whatever its extension.
    std::set<std::string> committed;
    for (const fs::directory_entry& entry : fs::directory_iterator(Committed)) {
        committed.insert(entry.path().filename().string());
    }
    EXPECT_EQ(committed, made) << "assets/models holds files the tool doesn't make, or misses some";
    fs::remove_all(out);
}

TEST(ModelSet, ToolRefusesBadArgumentsWithoutWriting) {
    const fs::path out = fs::temp_directory_path() / ("modelgen_bad_" + std::to_string(::getpid()));
    fs::remove_all(out);
    struct Case {
        std::string Arguments;
        int Exit;
    };
    // Exit code 2 stands for arguments the tool refuses, 1 for a run that fails on its input. The
    // unknown model name comes with valid folders, so the name alone must cause the refusal.
    const std::vector<Case> cases{
        {"", 2},
        {std::string(SH_ASSET_ROOT) + " " + out.string() + " NoSuchModel", 2},
        {out.string() + "/no_assets " + out.string(), 1}, // no rigs there
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTool(c.Arguments), c.Exit) << c.Arguments;
        // This also holds when the output folder was never created, since exists is then simply
        // false.
        EXPECT_FALSE(fs::exists(out / "Humanoid.glb")) << c.Arguments;
    }
    // The counterpart to the refusals: the same two folders with a known name succeed, and naming
    // a model limits the output to that one. The count of 1 also shows that the refused runs left
    // no other file behind.
    ASSERT_EQ(RunTool(std::string(SH_ASSET_ROOT) + " " + out.string() + " Crate"), 0);
    EXPECT_TRUE(fs::exists(out / "Crate.glb"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    fs::remove_all(out);
}

// A rig the recipes can't stand on is refused with the file, the bone and the field.
TEST(ModelSet, BrokenRigsAreRefusedNamingTheBoneAndField) {
    const fs::path dir = fs::temp_directory_path() / ("modelgen_rigs_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string Text;
        std::string Error;
    };
    // Each text breaks one rule: syntax, number count, number type, parents listed before
    // children, rotation shape, unique bone names, at least one bone. In the "A/A" case the paths
    // differ but the last parts are equal, and that is enough to be refused.
    const std::vector<Case> cases{
        {"not json", "not a rig"},
        {R"({"bones": [{"path": "Hips", "position": [0, 1]}]})", "bones[0].position: expected three numbers"},
        {R"({"bones": [{"path": "Hips", "position": [0, 1, "x"]}]})",
         "bones[0].position: expected three numbers"},
        {R"({"bones": [{"path": "Hips/Spine", "position": [0, 1, 0]}]})",
         "bones[0]: parent Hips comes later"},
        {R"({"bones": [{"path": "Hips", "position": [0, 1, 0], "rotation": 5}]})", "bones[0].rotation"},
        {R"({"bones": [{"path": "A", "position": [0, 0, 0]}, {"path": "A/A", "position": [0, 0, 0]}]})",
         "bones[1]: a second bone named A"},
        {R"({"bones": []})", "1 to 255 bones"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "Test.rig.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadRig opens it. Opening also truncates, so nothing of the previous
        // case's text remains.
        std::ofstream(file) << c.Text;
        const Engine::Result<ModelGen::Rig> rig = ModelGen::LoadRig(file.string());
        ASSERT_FALSE(rig.Ok()) << c.Text;
        EXPECT_NE(rig.Error().find(file.string() + ": "), std::string::npos) << rig.Error();
        // Only a part of the message is compared, so its wording may change around the bone and
        // field.
        EXPECT_NE(rig.Error().find(c.Error), std::string::npos) << rig.Error();
    }
    fs::remove_all(dir);
}

// What a loader can't be trusted to check: bounds that match the data, indices inside the vertex
// list, closed triangle lists, weights that add up to one on joints the skin has.
TEST(ModelSet, EveryFileIsConsistentGltf) {
    for (const ModelGen::Recipe& recipe : ModelGen::Recipes()) {
        const std::string name(recipe.Name);
        const tinygltf::Model model = LoadGlb(name);
        ASSERT_FALSE(model.meshes.empty()) << name;
        // The size limit is 300 KiB, or 307200 bytes, for each file.
        EXPECT_LE(fs::file_size(Committed / (name + ".glb")), 300u * 1024u) << name;
        for (const tinygltf::Mesh& mesh : model.meshes) {
            for (const tinygltf::Primitive& primitive : mesh.primitives) {
                const std::string where = name + "/" + mesh.name;
                ASSERT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES) << where;
                const int positions = primitive.attributes.at("POSITION");
                const tinygltf::Accessor& pos = model.accessors[static_cast<std::size_t>(positions)];
                // The bounds start inside out, so the first vertex replaces both. With no vertices
                // they stay that way and the comparison with the stored bounds fails.
                glm::vec3 lo(1e9f), hi(-1e9f);
                for (std::size_t i = 0; i < pos.count; ++i) {
                    const glm::vec3 p = glm::make_vec3(Element<float>(model, positions, i));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                ASSERT_EQ(pos.minValues.size(), 3u) << where;
                for (int c = 0; c < 3; ++c) {
                    // The loader holds the bounds as doubles while the positions are floats. After
                    // narrowing they must be equal with no tolerance, so the generator has to
                    // write enough digits to get the same float back.
                    EXPECT_EQ(static_cast<float>(pos.minValues[static_cast<std::size_t>(c)]), lo[c]) << where;
                    EXPECT_EQ(static_cast<float>(pos.maxValues[static_cast<std::size_t>(c)]), hi[c]) << where;
                }
                const tinygltf::Accessor& idx = model.accessors[static_cast<std::size_t>(primitive.indices)];
                EXPECT_EQ(idx.count % 3, 0u) << where;
                std::vector<std::uint32_t> indices;
                for (std::size_t i = 0; i < idx.count; ++i) {
                    // The index width varies by primitive: 16 bits when the accessor says so,
                    // otherwise read as 32.
                    const std::uint32_t index = idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                                    ? *Element<std::uint16_t>(model, primitive.indices, i)
                                                    : *Element<std::uint32_t>(model, primitive.indices, i);
                    // This has to stop the test, because key() below uses the index to read a
                    // position without a bounds check.
                    ASSERT_LT(index, pos.count) << where;
                    indices.push_back(index);
                }
                // Every part is a closed solid wound outwards, so each edge between two positions
                // is walked as often one way as the other: a hole or a flipped face shows here.
                using Key = std::tuple<float, float, float>;
                // Edges are keyed by position, not by index, because a hard edge has separate
                // vertices for each face's normal: three faces meeting at a box corner can use
                // three indices for one point. Positions must match exactly, so corners that
                // differ by a rounding error count as a gap.
                std::map<std::pair<Key, Key>, int> edges;
                auto key = [&](std::uint32_t i) {
                    const float* p = Element<float>(model, positions, i);
                    return Key{p[0], p[1], p[2]};
                };
                for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                    for (std::size_t e = 0; e < 3; ++e) {
                        // A triangle walking A to B adds 1 to AB and takes 1 from BA; its
                        // neighbour walking B to A does the reverse, and both end at 0. Without
                        // the neighbour they stay at 1 and -1, so each open edge counts twice in
                        // `open`.
                        ++edges[{key(indices[i + e]), key(indices[i + (e + 1) % 3])}];
                        --edges[{key(indices[i + (e + 1) % 3]), key(indices[i + e])}];
                    }
                }
                const auto open =
                    std::count_if(edges.begin(), edges.end(), [](const auto& e) { return e.second != 0; });
                EXPECT_EQ(open, 0) << where << ": not closed";
                if (!primitive.attributes.contains("JOINTS_0")) {
                    continue;
                }
                // The joint count belongs to the skin, which is reached through the node that uses
                // this mesh; comparing addresses identifies the mesh. If no node uses it the count
                // stays 0, and every joint index below fails.
                int jointCount = 0;
                for (const tinygltf::Node& node : model.nodes) {
                    if (node.mesh >= 0 && &model.meshes[static_cast<std::size_t>(node.mesh)] == &mesh) {
                        ASSERT_GE(node.skin, 0) << where << ": joints but no skin";
                        jointCount =
                            static_cast<int>(model.skins[static_cast<std::size_t>(node.skin)].joints.size());
                    }
                }
                const int joints = primitive.attributes.at("JOINTS_0");
                const int weights = primitive.attributes.at("WEIGHTS_0");
                // The loop below reads joints and weights as single bytes, so any other component
                // type has to stop the test first.
                ASSERT_EQ(model.accessors[static_cast<std::size_t>(joints)].componentType,
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                    << where;
                ASSERT_EQ(model.accessors[static_cast<std::size_t>(weights)].componentType,
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                    << where;
                for (std::size_t i = 0; i < pos.count; ++i) {
                    const std::uint8_t* j = Element<std::uint8_t>(model, joints, i);
                    const std::uint8_t* w = Element<std::uint8_t>(model, weights, i);
                    // Weights are stored as normalized bytes where 255 means 1, so a three to one
                    // blend can be 191 and 64. The sum is computed as int and can't wrap round.
                    EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 255) << where << " vertex " << i;
                    for (int k = 0; k < 4; ++k) {
                        // All four slots are checked, also those with zero weight, so an unused
                        // slot must still name a joint the skin has.
                        EXPECT_LT(j[k], jointCount) << where;
                    }
                }
            }
        }
    }
}

// For tests that load through the engine's asset database, which is shared by the whole process:
// the root, the types and the model loader must be set up before the first Load, and the reset
// keeps one test's assets from reaching the next.
class EngineChecks : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Engine::Animation::RegisterTypes();
        Engine::Render::RegisterModelLoader();
    }
    void TearDown() override { Engine::Data::AssetDatabase::Reset(); }

    // The skin's joints are the rig's bones, in order, on the same paths and in the same rest
    // placement, and each inverse bind matrix undoes its joint's rest transform.
    void ExpectSkinMatchesRig(const std::string& name, const std::string& rigPath) {
        auto rig = Engine::Data::AssetDatabase::Load<Engine::Animation::Skeleton>(rigPath);
        // An ASSERT in a helper leaves only the helper, so the calling test records the failure
        // and goes on to its next model.
        ASSERT_TRUE(rig.Ok()) << rig.Error();
        const Engine::Animation::Skeleton& skeleton = *rig.Value();
        const tinygltf::Model model = LoadGlb(name);
        ASSERT_FALSE(model.skins.empty()) << name;
        for (const tinygltf::Skin& skin : model.skins) {
            // From here on b indexes the rig's bones, the skin's joints and the inverse bind
            // matrices alike, so the counts must agree first.
            ASSERT_EQ(static_cast<int>(skin.joints.size()), skeleton.BoneCount()) << name;
            for (int b = 0; b < skeleton.BoneCount(); ++b) {
                const int joint = skin.joints[static_cast<std::size_t>(b)];
                EXPECT_EQ(NodePath(model, joint), skeleton.Path(b)) << name;
                const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(joint)];
                const Engine::Animation::BoneTransform& rest =
                    skeleton.RestPose()[static_cast<std::size_t>(b)];
                // The loader leaves an omitted translation empty, so a joint has to state its
                // translation even when it is zero. A missing rotation, in contrast, is taken as
                // identity below.
                ASSERT_EQ(node.translation.size(), 3u) << name << " " << node.name;
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(node.translation[static_cast<std::size_t>(c)], rest.Position[c], 1e-4)
                        << name << " " << node.name;
                }
                const glm::quat q = node.rotation.size() == 4
                                        ? glm::quat(static_cast<float>(node.rotation[3]),
                                                    static_cast<float>(node.rotation[0]),
                                                    static_cast<float>(node.rotation[1]),
                                                    static_cast<float>(node.rotation[2]))
                                        : glm::quat(1, 0, 0, 0);
                // q and -q are the same rotation, so the sign of the dot product is ignored:
                // identity against its negative gives -1, which passes as 1.
                EXPECT_NEAR(std::abs(glm::dot(q, rest.Rotation)), 1.0f, 1e-5f) << name << " " << node.name;
                // glTF and glm both store matrices by column, so the 16 floats can be taken as
                // they are. For a joint resting at height 1 the global matrix moves up by 1 and
                // the inverse bind down by 1; a product of identity means the mesh keeps its shape
                // in the rest pose.
                const glm::mat4 product =
                    Global(model, joint) * glm::make_mat4(Element<float>(model, skin.inverseBindMatrices,
                                                                         static_cast<std::size_t>(b)));
                for (int c = 0; c < 4; ++c) {
                    for (int r = 0; r < 4; ++r) {
                        EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-4f) << name << " " << node.name;
                    }
                }
            }
        }
    }
};

// The engine's own loader takes every file, and no skin needs more joints than the GPU path draws.
TEST_F(EngineChecks, TheEngineLoadsEveryModel) {
    for (const ModelGen::Recipe& recipe : ModelGen::Recipes()) {
        const std::string path = "models/" + std::string(recipe.Name) + ".glb";
        auto model = Engine::Data::AssetDatabase::Load<Engine::Render::ModelAsset>(path);
        ASSERT_TRUE(model.Ok()) << model.Error();
        for (const Engine::Render::ModelSkin& skin : model.Value()->Data().Skins) {
            EXPECT_LE(static_cast<int>(skin.Joints.size()), Engine::Render::MaxSkinJoints) << path;
        }
    }
}

TEST_F(EngineChecks, HumanoidsAreSkinnedToTheHumanoidRig) {
    // These models share one rig file, so changing a bone there breaks the match for all of them
    // until they are generated again.
    for (const char* name : {"Humanoid", "HumanoidHeavy", "Soul", "SoulHeavy", "FinishCharacter"}) {
        ExpectSkinMatchesRig(name, "animation/humanoid/Humanoid.rig.json");
    }
}

TEST_F(EngineChecks, HandsAreSkinnedToTheHandsRigAndCarryTheirAnimations) {
    for (const char* name :
         {"HandsDefault", "HandsElectricity", "HandsFire", "HandsWater", "HandsDark", "HandsLaser"}) {
        ExpectSkinMatchesRig(name, "animation/hands/Hands.rig.json");
        const tinygltf::Model model = LoadGlb(name);
        std::set<std::string> animations;
        for (const tinygltf::Animation& animation : model.animations) {
            animations.insert(animation.name);
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                // A channel without a target holds -1, which is in no joint list and so fails too.
                const int joint = channel.target_node;
                EXPECT_NE(std::find(model.skins[0].joints.begin(), model.skins[0].joints.end(), joint),
                          model.skins[0].joints.end())
                    << name << " " << animation.name << " moves a node that is no joint";
            }
        }
        // The sets must be equal, so an extra animation fails as well as a missing one, and a new
        // clip has to be added here.
        EXPECT_EQ(animations, (std::set<std::string>{"Idle", "Attack", "Sway"})) << name;
    }
}

// Armour and breakables come apart: each piece its own node and mesh, in the place it had on the
// whole (the pieces of a prop fill the intact model's bounds).
TEST(ModelSet, ArmourAndBreakablesAreMadeOfSeparatePieces) {
    struct Case {
        const char* Model;
        const char* Group;
        std::size_t MinPieces;
    };
    // The numbers are lower limits, so a recipe may cut a model into more pieces without a change
    // here.
    const std::vector<Case> cases{
        {"Humanoid", "Helmet", 3},
        {"Humanoid", "ChestPlate", 4},
        {"Humanoid", "LeftShoulderPad", 2},
        {"Humanoid", "RightShoulderPad", 2},
        {"Humanoid", "Shield", 4},
        {"HumanoidHeavy", "Shield", 4},
        {"Crate", "Pieces", 4},
        {"CoinBox", "Pieces", 4},
        {"Barrel", "Pieces", 4},
        {"Rock", "Pieces", 3},
        {"FenceWood", "Pieces", 5},
    };
    for (const Case& c : cases) {
        const tinygltf::Model model = LoadGlb(c.Model);
        const int group = FindNode(model, c.Group);
        // A result of -1 must stop the test, as the cast below would turn it into a huge index.
        ASSERT_GE(group, 0) << c.Model << " has no " << c.Group;
        // Only direct children count as pieces; nodes nested deeper are not looked at.
        const std::vector<int>& pieces = model.nodes[static_cast<std::size_t>(group)].children;
        EXPECT_GE(pieces.size(), c.MinPieces) << c.Model << "/" << c.Group;
        std::set<int> meshes;
        for (const int piece : pieces) {
            const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(piece)];
            EXPECT_GE(node.mesh, 0) << c.Model << "/" << node.name;
            EXPECT_EQ(node.skin, -1) << c.Model << "/" << node.name << ": pieces are rigid";
            meshes.insert(node.mesh);
        }
        // The set drops repeats, so four pieces using three meshes give 3 against 4 and fail.
        EXPECT_EQ(meshes.size(), pieces.size()) << c.Model << "/" << c.Group << ": pieces share a mesh";
    }
}

TEST(ModelSet, SoulsAreTranslucentAndGlow) {
    for (const char* name : {"Soul", "SoulHeavy"}) {
        const tinygltf::Model model = LoadGlb(name);
        for (const tinygltf::Material& material : model.materials) {
            EXPECT_EQ(material.alphaMode, "BLEND") << name;
            // Blend mode alone shows nothing through: with a base colour alpha of 1 the surface
            // would still cover what is behind it.
            EXPECT_LT(material.pbrMetallicRoughness.baseColorFactor[3], 1.0) << name;
            // The default emissive factor is black, so one channel above zero is enough to pass.
            EXPECT_GT(material.emissiveFactor[0] + material.emissiveFactor[1] + material.emissiveFactor[2],
                      0.0)
                << name;
        }
    }
}

TEST(ModelSet, MarkerNodesTheGameAimsFromExist) {
    // These node names are a contract with the recipes: renaming a node there fails here. Only its
    // existence is checked, not where it sits.
    const std::vector<std::pair<const char*, const char*>> markers{
        {"Hydrant", "RayOrigin1"},         {"Hydrant", "RayOrigin2"},   {"Hydrant", "Cap"},
        {"Hydrant", "LeftShard"},          {"Hydrant", "RightShard"},   {"Hydrant", "Body"},
        {"ElectricityTower", "RayOrigin"}, {"ElectricityTower", "Tip"}, {"FinishCharacter", "Crown"},
        {"FinishCharacter", "Cape"}};
    for (const auto& [model, node] : markers) {
        EXPECT_GE(FindNode(LoadGlb(model), node), 0) << model << " has no " << node;
    }
}

} // namespace
