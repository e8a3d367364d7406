/*
 * Serialises a Model into the bytes of one binary glTF file: a JSON chunk that describes the scene
 * and a binary chunk with the vertex, index, skin and animation data. Each Write step turns its
 * part of the model into JSON and sends bulk data through View, which appends the bytes, and
 * Accessor, which describes their type; the indices these return link the JSON together. Nodes,
 * meshes, materials and skins keep their order from the model, so the model's own indices are
 * written unchanged. Pack comes last, once the JSON and the binary data are complete.
 */
#include "tools/modelgen/GlbWriter.h"

#include "tools/modelgen/Quantize.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace ModelGen {

namespace {

// View and Pack copy numbers straight from memory, so the host's byte order becomes the file's.
static_assert(std::endian::native == std::endian::little, "glb files are little-endian");

using Json = nlohmann::ordered_json;

// The numeric codes glTF takes from OpenGL: the first two are buffer view targets, the rest
// component types.
constexpr int ArrayBuffer = 34962;
constexpr int ElementArrayBuffer = 34963;
constexpr int UnsignedByte = 5121;
constexpr int UnsignedShort = 5123;
constexpr int UnsignedInt = 5125;
constexpr int Float = 5126;

// The float's shortest decimal, read back as a double, so the JSON shows "0.19" and not the
// double nearest to the float.
double Number(float value) {
    // to_chars writes no terminator, so one byte is held back for the zero that strtod needs.
    // Widened directly, 0.19f would print as about 0.18999999761.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

// Reads `count` floats in a row; callers pass the address of a vector's first component and rely
// on the others following it.
Json Numbers(const float* values, int count) {
    Json array = Json::array();
    for (int i = 0; i < count; ++i) {
        array.push_back(Number(values[i]));
    }
    return array;
}

// Good for one Run: the JSON and binary data pile up in the members. The model is held by
// reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const Model& model) : _model(model) {}

    std::vector<std::uint8_t> Run() {
        _json["asset"] = {{"generator", "Soul Hands modelgen"}, {"version", "2.0"}};
        _json["scene"] = 0;
        Json roots = Json::array();
        for (std::size_t i = 0; i < _model.Nodes.size(); ++i) {
            if (_model.Nodes[i].Parent < 0) {
                roots.push_back(i);
            }
        }
        _json["scenes"] = Json::array({{{"name", _model.Name}, {"nodes", roots}}});
        WriteNodes();
        WriteMeshes();
        WriteMaterials();
        WriteSkins();
        WriteAnimations();
        // Copied in only now, because the Write steps above are what fill both arrays.
        _json["accessors"] = _accessors;
        _json["bufferViews"] = _views;
        // The length before Pack pads the data; glTF lets the binary chunk be up to three bytes
        // longer than its buffer.
        _json["buffers"] = Json::array({{{"byteLength", _bin.size()}}});
        return Pack();
    }

private:
    int View(const void* data, std::size_t size, int target) {
        // Starts each view on a multiple of 4, as float and integer data need: 10 bytes get two
        // zeros and the view begins at 12. The offset must be read after this padding, and
        // `byteLength` leaves it out.
        while (_bin.size() % 4 != 0) {
            _bin.push_back(0);
        }
        Json view = {{"buffer", 0}, {"byteOffset", _bin.size()}, {"byteLength", size}};
        if (target != 0) {
            view["target"] = target;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        _bin.insert(_bin.end(), bytes, bytes + size);
        _views.push_back(std::move(view));
        return static_cast<int>(_views.size()) - 1;
    }

    int Accessor(int view, int componentType, std::size_t count, const char* type,
                 Json extra = Json::object()) {
        Json accessor = {
            {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
        for (auto& [key, value] : extra.items()) {
            accessor[key] = value;
        }
        _accessors.push_back(std::move(accessor));
        return static_cast<int>(_accessors.size()) - 1;
    }

    // Floats of `width` components per element, with their bounds when asked (positions, times).
    int FloatAccessor(const std::vector<float>& values, int width, const char* type, int target,
                      bool bounds) {
        const std::size_t count = values.size() / static_cast<std::size_t>(width);
        Json extra = Json::object();
        // glTF requires bounds for positions and animation times. The first element seeds them, so
        // zero is not pulled in by mistake, and `i % width` picks the component: with width 3,
        // value 7 belongs to component 1.
        if (bounds && count > 0) {
            std::vector<float> lo(values.begin(), values.begin() + width);
            std::vector<float> hi = lo;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::size_t c = i % static_cast<std::size_t>(width);
                lo[c] = std::min(lo[c], values[i]);
                hi[c] = std::max(hi[c], values[i]);
            }
            extra["max"] = Numbers(hi.data(), width);
            extra["min"] = Numbers(lo.data(), width);
        }
        const int view = View(values.data(), values.size() * sizeof(float), target);
        return Accessor(view, Float, count, type, std::move(extra));
    }

    void WriteNodes() {
        Json nodes = Json::array();
        for (std::size_t i = 0; i < _model.Nodes.size(); ++i) {
            const Node& node = _model.Nodes[i];
            Json out = {{"name", node.Name}};
            Json children = Json::array();
            // The model stores only parents while glTF wants child lists, so every node is
            // searched for those naming this one.
            for (std::size_t c = 0; c < _model.Nodes.size(); ++c) {
                if (_model.Nodes[c].Parent == static_cast<int>(i)) {
                    children.push_back(c);
                }
            }
            if (!children.empty()) {
                out["children"] = children;
            }
            if (node.MeshIndex >= 0) {
                out["mesh"] = node.MeshIndex;
            }
            if (node.SkinIndex >= 0) {
                out["skin"] = node.SkinIndex;
            }
            const glm::quat& q = node.Rotation;
            // An unturned node leaves the key out, as identity is glTF's default; scale and
            // translation below do the same. glm's constructor takes w first, whereas glTF stores
            // x, y, z, w.
            if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
                const float r[4] = {SnapFine(q.x), SnapFine(q.y), SnapFine(q.z), SnapFine(q.w)};
                out["rotation"] = Numbers(r, 4);
            }
            if (node.Scale != glm::vec3(1.0f)) {
                const float s[3] = {SnapFine(node.Scale.x), SnapFine(node.Scale.y), SnapFine(node.Scale.z)};
                out["scale"] = Numbers(s, 3);
            }
            if (node.Translation != glm::vec3(0.0f)) {
                const glm::vec3 t = SnapPosition(node.Translation);
                out["translation"] = Numbers(&t.x, 3);
            }
            nodes.push_back(std::move(out));
        }
        _json["nodes"] = nodes;
    }

    void WriteMeshes() {
        Json meshes = Json::array();
        for (const Mesh& mesh : _model.Meshes) {
            const auto& vertices = mesh.Geo.Vertices();
            std::vector<float> positions, normals;
            std::vector<std::uint8_t> joints, colors, weights;
            for (const Vertex& v : vertices) {
                positions.insert(positions.end(), {v.Position.x, v.Position.y, v.Position.z});
                normals.insert(normals.end(), {v.Normal.x, v.Normal.y, v.Normal.z});
                for (int c = 0; c < 4; ++c) {
                    // Clamped first, since a value outside 0..1 would wrap when cut to a byte. 0.5
                    // becomes 128.
                    const float unit = std::clamp(v.Color[c], 0.0f, 1.0f);
                    colors.push_back(static_cast<std::uint8_t>(std::lround(unit * 255.0f)));
                }
                // Weights as bytes that add up to exactly 255: the leading one takes what the
                // others leave.
                std::uint8_t quantized[4];
                int rest = 0;
                // Slots 1 to 3 are rounded and slot 0 gets the remainder; its own stored weight is
                // not read. Weights 0.75 and 0.25 give 191 and 64. This needs the rounded slots to
                // total at most 255, or the remainder would wrap.
                for (int k = 1; k < 4; ++k) {
                    quantized[k] = static_cast<std::uint8_t>(std::lround(v.Weights[k] * 255.0f));
                    rest += quantized[k];
                }
                quantized[0] = static_cast<std::uint8_t>(255 - rest);
                weights.insert(weights.end(), quantized, quantized + 4);
                joints.insert(joints.end(), v.Joints.begin(), v.Joints.end());
            }
            Json attributes = {{"POSITION", FloatAccessor(positions, 3, "VEC3", ArrayBuffer, true)},
                               {"NORMAL", FloatAccessor(normals, 3, "VEC3", ArrayBuffer, false)}};
            // Flat colours need no more than a byte per channel.
            const int colorView = View(colors.data(), colors.size(), ArrayBuffer);
            attributes["COLOR_0"] =
                Accessor(colorView, UnsignedByte, vertices.size(), "VEC4", {{"normalized", true}});
            // Joints and weights are gathered for every mesh but reach the file only for a skinned
            // one.
            if (mesh.Geo.Skinned()) {
                const int view = View(joints.data(), joints.size(), ArrayBuffer);
                attributes["JOINTS_0"] = Accessor(view, UnsignedByte, vertices.size(), "VEC4");
                const int weightView = View(weights.data(), weights.size(), ArrayBuffer);
                attributes["WEIGHTS_0"] =
                    Accessor(weightView, UnsignedByte, vertices.size(), "VEC4", {{"normalized", true}});
            }
            const auto& indices = mesh.Geo.Indices();
            int indexAccessor = 0;
            // With 65535 vertices the highest index is 65534, so the 16-bit value 65535, which
            // glTF reserves, is never used. Larger meshes take 32-bit indices.
            if (vertices.size() <= 65535) {
                std::vector<std::uint16_t> shortIndices(indices.begin(), indices.end());
                const int view = View(shortIndices.data(), shortIndices.size() * sizeof(std::uint16_t),
                                      ElementArrayBuffer);
                indexAccessor = Accessor(view, UnsignedShort, indices.size(), "SCALAR");
            } else {
                const int view =
                    View(indices.data(), indices.size() * sizeof(std::uint32_t), ElementArrayBuffer);
                indexAccessor = Accessor(view, UnsignedInt, indices.size(), "SCALAR");
            }
            Json primitive = {
                {"attributes", attributes}, {"indices", indexAccessor}, {"material", mesh.MaterialIndex}};
            meshes.push_back({{"name", mesh.Name}, {"primitives", Json::array({primitive})}});
        }
        _json["meshes"] = meshes;
    }

    void WriteMaterials() {
        Json materials = Json::array();
        for (const Material& m : _model.Materials) {
            Json out = {{"name", m.Name},
                        {"pbrMetallicRoughness",
                         {{"baseColorFactor", Numbers(&m.BaseColor.r, 4)},
                          {"metallicFactor", Number(m.Metallic)},
                          {"roughnessFactor", Number(m.Roughness)}}}};
            // Black emission and opaque alpha are glTF's defaults, so they are left out.
            if (m.Emissive != glm::vec3(0.0f)) {
                out["emissiveFactor"] = Numbers(&m.Emissive.r, 3);
            }
            if (m.Blend) {
                out["alphaMode"] = "BLEND";
            }
            materials.push_back(std::move(out));
        }
        _json["materials"] = materials;
    }

    void WriteSkins() {
        if (_model.Skins.empty()) {
            return;
        }
        Json skins = Json::array();
        for (const Skin& skin : _model.Skins) {
            std::vector<float> matrices;
            for (const glm::mat4& m : skin.InverseBind) {
                for (int c = 0; c < 4; ++c) {
                    for (int r = 0; r < 4; ++r) {
                        // Column by column, the order glTF expects. Matrix i belongs to joint i of
                        // the skin, so InverseBind and Joints must run in parallel.
                        matrices.push_back(SnapFine(m[c][r]));
                    }
                }
            }
            const int accessor = FloatAccessor(matrices, 16, "MAT4", 0, false);
            // The first joint is named as the skeleton root, so a skin needs at least one joint.
            skins.push_back({{"name", skin.Name},
                             {"inverseBindMatrices", accessor},
                             {"joints", skin.Joints},
                             {"skeleton", skin.Joints.front()}});
        }
        _json["skins"] = skins;
    }

    void WriteAnimations() {
        if (_model.Animations.empty()) {
            return;
        }
        Json animations = Json::array();
        for (const Animation& animation : _model.Animations) {
            Json channels = Json::array();
            Json samplers = Json::array();
            for (const Channel& channel : animation.Channels) {
                // Any path other than rotation is written as a translation, which uses x, y and z
                // and ignores w.
                const bool rotation = channel.Path == ChannelPath::Rotation;
                std::vector<float> values;
                for (const glm::vec4& v : channel.Values) {
                    if (rotation) {
                        values.insert(values.end(),
                                      {SnapFine(v.x), SnapFine(v.y), SnapFine(v.z), SnapFine(v.w)});
                    } else {
                        values.insert(values.end(),
                                      {SnapPosition(v.x), SnapPosition(v.y), SnapPosition(v.z)});
                    }
                }
                // Times and values become separate accessors matched by position, so a channel
                // needs as many values as times.
                const int input = FloatAccessor(channel.Times, 1, "SCALAR", 0, true);
                const int output =
                    FloatAccessor(values, rotation ? 4 : 3, rotation ? "VEC4" : "VEC3", 0, false);
                samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
                // Each channel has a sampler of its own, pushed just before, so size() - 1 is its
                // index.
                channels.push_back(
                    {{"sampler", samplers.size() - 1},
                     {"target",
                      {{"node", channel.NodeIndex}, {"path", rotation ? "rotation" : "translation"}}}});
            }
            animations.push_back({{"name", animation.Name}, {"channels", channels}, {"samplers", samplers}});
        }
        _json["animations"] = animations;
    }

    std::vector<std::uint8_t> Pack() {
        std::string text = _json.dump();
        // Chunks must end on a multiple of 4: the JSON is filled with spaces, which parsers skip,
        // and the binary data with zeros.
        while (text.size() % 4 != 0) {
            text.push_back(' ');
        }
        while (_bin.size() % 4 != 0) {
            _bin.push_back(0);
        }
        std::vector<std::uint8_t> out;
        auto word = [&](std::uint32_t value) {
            std::uint8_t bytes[4];
            std::memcpy(bytes, &value, 4);
            out.insert(out.end(), bytes, bytes + 4);
        };
        // Counted after padding: a 12-byte file header, then 8 bytes of header per chunk. JSON of
        // 101 bytes and data of 50 are padded to 104 and 52, giving 12 + 8 + 104 + 8 + 52 = 184.
        // The field has 32 bits, so the whole file must stay below 4 GiB.
        const auto total = static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + _bin.size());
        word(0x46546C67u); // "glTF"
        word(2);
        word(total);
        word(static_cast<std::uint32_t>(text.size()));
        word(0x4E4F534Au); // "JSON"
        out.insert(out.end(), text.begin(), text.end());
        word(static_cast<std::uint32_t>(_bin.size()));
        word(0x004E4942u); // "BIN\0"
        out.insert(out.end(), _bin.begin(), _bin.end());
        return out;
    }

    const Model& _model;
    Json _json = Json::object();
    // An entry's position here is the index other JSON refers to, so entries are only ever
    // appended.
    Json _accessors = Json::array();
    Json _views = Json::array();
    std::vector<std::uint8_t> _bin;
};

} // namespace

// A fresh Writer per call, so nothing carries over from one model to the next.
std::vector<std::uint8_t> WriteGlb(const Model& model) {
    return Writer(model).Run();
}

} // namespace ModelGen
