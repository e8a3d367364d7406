// The one file that sees tinygltf: it parses the container and JSON, and everything it hands back
// is checked here before use, since its accessors are taken as the file states them. Its code is
// built here (header-only use of the Debian package) without picture support: a model is read
// from its bytes alone.
#include "engine/render/ModelAsset.h"

// clang-format off
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <unordered_set>

namespace Engine::Render {
namespace {

template <typename T>
using R = Result<T>;

// A model is read from its bytes alone: no file it names is opened, no picture decoded.
bool RefuseFileExists(const std::string&, void*) {
    return false;
}
// Returns the path unexpanded, so nothing from the environment is worked into it and an error can
// quote it as the loader built it.
std::string KeepPath(const std::string& path, void*) {
    return path;
}
// Fails each read the loader asks for. The text goes into the loader's error, which ReadGlb passes
// on, so the user learns which outside file was wanted. The err pointer may be null, and then only
// the failure is reported.
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err != nullptr) {
        *err = "refers to the outside file \"" + path + "\"; a .glb must hold all its data";
    }
    return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Reports success without touching the image. Returning false would make the loader reject a model
// merely because it carries pictures, though its meshes are readable without them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// Keeps the whole text but makes it one line: line ends at the back are dropped and the newlines
// left inside become spaces. "a\nb\r\n" becomes "a b".
std::string FirstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Gives 0 for a type no reader here uses. Access tests the type against the caller's list before
// calling this, so the 0 does not get as far as its division by the stride.
int ComponentCount(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    case TINYGLTF_TYPE_MAT4:
        return 16;
    default:
        return 0;
    }
}

// Bytes of one component, with 0 for an unknown type. Like ComponentCount it relies on Access
// having turned such types away first.
std::size_t ComponentSize(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Where an accessor's elements are in memory, checked to lie inside its buffer.
struct View {
    // Points into the parsed model's buffer and owns nothing, so a View is good only while that
    // model is alive and unchanged.
    const unsigned char* Data = nullptr;
    // Bytes from the start of one element to the start of the next. In an interleaved buffer this
    // is more than the size of the element itself.
    std::size_t Stride = 0;
    std::size_t Count = 0;
    int ComponentType = 0;
    int Components = 0;
    // Integers are then read as fractions, 0..1 when unsigned and -1..1 when signed. Component
    // ignores it for 32-bit integers and floats.
    bool Normalized = false;

    // Reads one number as a double, which holds each of these types exactly, 32-bit indices
    // included. With a stride of 20, component 1 of float element 2 starts at byte 2 * 20 + 4 =
    // 44. There is no range check: element and component must lie within the Count and Components
    // that Access established. The bytes are copied out with memcpy because the address need not
    // be aligned for the type.
    double Component(std::size_t element, int component) const {
        const unsigned char* p =
            Data + element * Stride + static_cast<std::size_t>(component) * ComponentSize(ComponentType);
        switch (ComponentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            std::int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range has one more value below zero than above: -128 / 127 is about
            // -1.008, so it is held at -1, the same result as -127.
            return Normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            std::uint8_t v;
            std::memcpy(&v, p, 1);
            return Normalized ? v / 255.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return Normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return Normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        // Floats end up here, the one type Access lets through that has no case above.
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }
};

// Converts a parsed model into ModelData one section at a time. Each step either appends to the
// output or stops with a message that starts with the place in the file, such as
// "skins[0].joints", and the first failure ends the read. It borrows the model, which must outlive
// the reader.
class Reader {
public:
    explicit Reader(const tinygltf::Model& m) : _m(m) {}

    // The order matters, as later steps check indices against earlier results. Meshes need the
    // material count, nodes need the mesh count, skins follow the nodes' parents and names, and
    // the check of skinned nodes needs meshes, nodes and skins together. Animations refer to
    // nodes. On failure the half-filled output is dropped, so a caller gets a complete model or
    // none.
    R<ModelData> Read() {
        // A file lists an extension as required when it can't be read properly without it, so even
        // one stops the read. Extensions that are merely used are not looked at, and the model
        // loads without them.
        if (!_m.extensionsRequired.empty()) {
            return R<ModelData>::Failure(fmt::format(
                "extensionsRequired: the extension \"{}\" is not supported", _m.extensionsRequired.front()));
        }
        ModelData out;
        if (auto ok = ReadMaterials(out); !ok) {
            return R<ModelData>::Failure(ok.Error());
        }
        if (auto ok = ReadMeshes(out); !ok) {
            return R<ModelData>::Failure(ok.Error());
        }
        if (auto ok = ReadNodes(out); !ok) {
            return R<ModelData>::Failure(ok.Error());
        }
        if (auto ok = ReadSkins(out); !ok) {
            return R<ModelData>::Failure(ok.Error());
        }
        if (auto ok = CheckSkinnedNodes(out); !ok) {
            return R<ModelData>::Failure(ok.Error());
        }
        if (auto ok = ReadAnimations(out); !ok) {
            return R<ModelData>::Failure(ok.Error());
        }
        // Tested last, so a file with a more exact error elsewhere reports that one. A file
        // holding only nodes or animations is refused here.
        if (out.Meshes.empty()) {
            return R<ModelData>::Failure("meshes: the file holds no mesh");
        }
        return R<ModelData>::Success(std::move(out));
    }

private:
    static Result<void> Fail(std::string message) { return Result<void>::Failure(std::move(message)); }
    static Result<void> Ok() { return Result<void>::Success(); }

    // The way from an accessor number to memory for all the readers below. It follows accessor,
    // buffer view and buffer, checking each index before using it, and makes a pointer only once
    // the last element is known to fit. The caller lists the element and component types it can
    // handle, and `field` becomes the start of the error message.
    R<View> Access(int index, const std::string& field, std::initializer_list<int> types,
                   std::initializer_list<int> componentTypes) const {
        if (index < 0 || static_cast<std::size_t>(index) >= _m.accessors.size()) {
            return R<View>::Failure(fmt::format("{}: accessor {} does not exist ({} accessors)", field, index,
                                                _m.accessors.size()));
        }
        const tinygltf::Accessor& a = _m.accessors[static_cast<std::size_t>(index)];
        const std::string at = fmt::format("{} (accessor {})", field, index);
        // A sparse accessor keeps replacement values in separate views. Reading only its base data
        // would give wrong numbers without an error.
        if (a.sparse.isSparse) {
            return R<View>::Failure(at + ": sparse accessors are not supported");
        }
        if (std::find(types.begin(), types.end(), a.type) == types.end()) {
            return R<View>::Failure(at + ": the element type does not fit this use");
        }
        if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
            componentTypes.end()) {
            return R<View>::Failure(at + ": the component type does not fit this use");
        }
        // Besides being useless, an empty accessor would make the count - 1 below wrap around.
        // Callers also rely on at least one element, as ReadAnimations does when it takes the last
        // key time.
        if (a.count == 0) {
            return R<View>::Failure(at + ": holds no elements");
        }
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= _m.bufferViews.size()) {
            return R<View>::Failure(fmt::format("{}: buffer view {} does not exist", at, a.bufferView));
        }
        const tinygltf::BufferView& bv = _m.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= _m.buffers.size()) {
            return R<View>::Failure(fmt::format("{}: buffer {} does not exist", at, bv.buffer));
        }
        const std::vector<unsigned char>& buffer = _m.buffers[static_cast<std::size_t>(bv.buffer)].data;
        // The offset is compared first, so the subtraction can't go below zero. Adding offset and
        // length instead could wrap and let a huge length pass.
        if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset) {
            return R<View>::Failure(
                fmt::format("{}: buffer view {} reaches past the end of its buffer", at, a.bufferView));
        }
        const int components = ComponentCount(a.type);
        const std::size_t element = ComponentSize(a.componentType) * static_cast<std::size_t>(components);
        // A stride of 0 means the elements are packed: three floats then step by 12 bytes.
        const std::size_t stride = bv.byteStride != 0 ? bv.byteStride : element;
        if (stride < element) {
            return R<View>::Failure(at + ": the byte stride is smaller than one element");
        }
        // Last element's end, computed so that no product can wrap.
        if (a.byteOffset > bv.byteLength || (a.count - 1) > (bv.byteLength - a.byteOffset) / stride ||
            (a.count - 1) * stride + element > bv.byteLength - a.byteOffset) {
            // Say a view has 100 bytes, the accessor starts at 4, the stride is 16 and an element
            // takes 12, which leaves 96 bytes. Six elements end at 5 * 16 + 12 = 92 and fit; a
            // seventh would end at 108 and is refused. The division comes first to bound the
            // count, so the multiplication after it can't overflow.
            return R<View>::Failure(fmt::format("{}: {} elements read past the end of buffer view {}", at,
                                                a.count, a.bufferView));
        }
        View v;
        // Two offsets add up: where the view starts in the buffer, and where the accessor starts
        // in the view.
        v.Data = buffer.data() + bv.byteOffset + a.byteOffset;
        v.Stride = stride;
        v.Count = a.count;
        v.ComponentType = a.componentType;
        v.Components = components;
        v.Normalized = a.normalized;
        return R<View>::Success(v);
    }

    // Floats of `count` components per element, all finite.
    static Result<void> Floats(const View& v, const std::string& field, std::vector<float>& out) {
        // Resizing to the exact size lets a caller reuse one vector for several attributes. Values
        // lie element after element, so component 1 of element 2 in a three-component list is at 2
        // * 3 + 1 = 7.
        out.resize(v.Count * static_cast<std::size_t>(v.Components));
        for (std::size_t e = 0; e < v.Count; ++e) {
            for (int c = 0; c < v.Components; ++c) {
                const double value = v.Component(e, c);
                // NaN or infinity is stopped here, before it can spread into bounds, normals or
                // matrices that are computed from these values.
                if (!std::isfinite(value)) {
                    return Fail(fmt::format("{}: element {} is not a finite number", field, e));
                }
                out[e * static_cast<std::size_t>(v.Components) + static_cast<std::size_t>(c)] =
                    static_cast<float>(value);
            }
        }
        return Ok();
    }

    // Takes name, base colour, emission and blending from each material. They are appended in file
    // order, so a primitive's material number can be used unchanged as an index into the output.
    Result<void> ReadMaterials(ModelData& out) const {
        for (std::size_t i = 0; i < _m.materials.size(); ++i) {
            const tinygltf::Material& src = _m.materials[i];
            const std::string field = fmt::format("materials[{}]", i);
            ModelMaterial m;
            m.Name = src.name;
            const std::vector<double>& base = src.pbrMetallicRoughness.baseColorFactor;
            // An empty list keeps the ModelMaterial default; a list of another length is an error
            // rather than being padded or cut.
            if (base.size() == 4) {
                m.BaseColor = glm::vec4(base[0], base[1], base[2], base[3]);
            } else if (!base.empty()) {
                return Fail(field + ".pbrMetallicRoughness.baseColorFactor: expected four numbers");
            }
            if (src.emissiveFactor.size() == 3) {
                m.Emissive = glm::vec3(src.emissiveFactor[0], src.emissiveFactor[1], src.emissiveFactor[2]);
            } else if (!src.emissiveFactor.empty()) {
                return Fail(field + ".emissiveFactor: expected three numbers");
            }
            // One sum tests several numbers, since a NaN or an infinity in any term carries
            // through it. This has to come before the clamp, which would turn an infinite colour
            // into an ordinary 1.
            if (!std::isfinite(m.BaseColor.x + m.BaseColor.y + m.BaseColor.z + m.BaseColor.w) ||
                !std::isfinite(m.Emissive.x + m.Emissive.y + m.Emissive.z)) {
                return Fail(field + ": a colour is not finite");
            }
            // Base colour is held to 0..1, but emission only loses its negative part and may
            // exceed 1: (2, -1, 0.5) becomes (2, 0, 0.5).
            m.BaseColor = glm::clamp(m.BaseColor, glm::vec4(0.0f), glm::vec4(1.0f));
            m.Emissive = glm::max(m.Emissive, glm::vec3(0.0f));
            // Only blending counts as transparent; a material with a cut-out mask is treated as
            // opaque.
            m.Transparent = src.alphaMode == "BLEND";
            out.Materials.push_back(std::move(m));
        }
        return Ok();
    }

    // Fills one primitive in dependent steps. Positions set the vertex count that other attributes
    // must match, joints and weights are then read as a pair, and the triangles come next. Missing
    // normals and the bounds are computed last because they need the finished positions, and the
    // normals need checked indices too.
    Result<void> ReadPrimitive(const tinygltf::Primitive& p, const std::string& field, std::size_t materials,
                               ModelPrimitive& out) const {
        // -1 stands for a mode left unset and is read as triangles, the format's default.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
            return Fail(field + ".mode: only triangle lists are supported");
        }
        if (!p.targets.empty()) {
            return Fail(field + ".targets: morph targets are not supported");
        }
        // Only the upper end is checked. A negative number means the primitive names no material,
        // and it is stored as it is.
        if (p.material >= static_cast<int>(materials)) {
            return Fail(fmt::format("{}.material: material {} does not exist", field, p.material));
        }
        out.Material = p.material;
        const auto attribute = [&](const char* name) -> int {
            const auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        // Reading just the first four joints would drop part of the weights and deform the mesh
        // wrongly, so a second set is an error.
        if (attribute("JOINTS_1") >= 0 || attribute("WEIGHTS_1") >= 0) {
            return Fail(field + ".attributes: more than four joints per vertex are not supported");
        }
        const int position = attribute("POSITION");
        if (position < 0) {
            return Fail(field + ".attributes: no POSITION");
        }
        const std::string at = field + ".attributes.";
        R<View> positions =
            Access(position, at + "POSITION", {TINYGLTF_TYPE_VEC3}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
        if (!positions) {
            return Fail(positions.Error());
        }
        const std::size_t vertices = positions.Value().Count;
        std::vector<float> values;
        if (auto ok = Floats(positions.Value(), at + "POSITION", values); !ok) {
            return ok;
        }
        MeshData& mesh = out.Mesh;
        for (std::size_t v = 0; v < vertices; ++v) {
            mesh.Positions.emplace_back(values[v * 3], values[v * 3 + 1], values[v * 3 + 2]);
        }
        // Every other list must have one element per position.
        const auto perVertex = [&](const char* name, std::initializer_list<int> types,
                                   std::initializer_list<int> componentTypes,
                                   std::vector<float>& into) -> R<int> {
            // Returns the number of components per element, or 0 when the attribute is absent. In
            // that case `into` is left alone and may still hold the previous attribute's numbers,
            // so each use below must test the count before it reads the values.
            const int index = attribute(name);
            if (index < 0) {
                return R<int>::Success(0);
            }
            R<View> view = Access(index, at + name, types, componentTypes);
            if (!view) {
                return R<int>::Failure(view.Error());
            }
            if (view.Value().Count != vertices) {
                return R<int>::Failure(fmt::format("{}{}: {} elements for {} positions", at, name,
                                                   view.Value().Count, vertices));
            }
            if (auto ok = Floats(view.Value(), at + name, into); !ok) {
                return R<int>::Failure(ok.Error());
            }
            return R<int>::Success(view.Value().Components);
        };
        constexpr int Float = TINYGLTF_COMPONENT_TYPE_FLOAT;
        constexpr int UByte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        constexpr int UShort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;

        R<int> normals = perVertex("NORMAL", {TINYGLTF_TYPE_VEC3}, {Float}, values);
        if (!normals) {
            return Fail(normals.Error());
        }
        // The count in the loop condition keeps Normals empty when the file gives none, which is
        // the sign for SmoothNormals further down. Given normals are brought to length 1, and one
        // too short to have a direction points up the y axis.
        for (std::size_t v = 0; v < vertices && normals.Value() != 0; ++v) {
            const glm::vec3 n(values[v * 3], values[v * 3 + 1], values[v * 3 + 2]);
            const float length = glm::length(n);
            mesh.Normals.push_back(length > 1e-6f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f));
        }
        R<int> uvs = perVertex("TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, {Float, UByte, UShort}, values);
        if (!uvs) {
            return Fail(uvs.Error());
        }
        // Unlike normals and colours, texture coordinates are filled in even when absent, as
        // zeros, so this list has an entry for each vertex.
        for (std::size_t v = 0; v < vertices; ++v) {
            mesh.Uvs.push_back(uvs.Value() != 0 ? glm::vec2(values[v * 2], values[v * 2 + 1])
                                                : glm::vec2(0.0f));
        }
        R<int> colors =
            perVertex("COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, {Float, UByte, UShort}, values);
        if (!colors) {
            return Fail(colors.Error());
        }
        for (std::size_t v = 0; v < vertices && colors.Value() != 0; ++v) {
            const std::size_t k = static_cast<std::size_t>(colors.Value());
            // Three-component colours step by 3 and get an alpha of 1; four-component ones step by
            // 4 and keep their own.
            mesh.Colors.emplace_back(values[v * k], values[v * k + 1], values[v * k + 2],
                                     k == 4 ? values[v * k + 3] : 1.0f);
        }
        // Joints get a vector of their own because `values` is about to be overwritten with the
        // weights, and ReadSkinning needs both at once.
        std::vector<float> joints;
        R<int> jointCount = perVertex("JOINTS_0", {TINYGLTF_TYPE_VEC4}, {UByte, UShort}, joints);
        if (!jointCount) {
            return Fail(jointCount.Error());
        }
        R<int> weightCount = perVertex("WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, {Float, UByte, UShort}, values);
        if (!weightCount) {
            return Fail(weightCount.Error());
        }
        // True when exactly one of the two is present. Joint numbers without weights, or weights
        // without joints, can't be applied.
        if ((jointCount.Value() != 0) != (weightCount.Value() != 0)) {
            return Fail(at + "JOINTS_0: joints and weights come together");
        }
        if (jointCount.Value() != 0) {
            if (auto ok = ReadSkinning(joints, values, at, out); !ok) {
                return ok;
            }
        }

        if (p.indices >= 0) {
            R<View> indices = Access(p.indices, field + ".indices", {TINYGLTF_TYPE_SCALAR},
                                     {UByte, UShort, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
            if (!indices) {
                return Fail(indices.Error());
            }
            for (std::size_t i = 0; i < indices.Value().Count; ++i) {
                // Component returns a double, so even the largest 32-bit index survives the trip
                // exactly.
                const auto index = static_cast<std::uint32_t>(indices.Value().Component(i, 0));
                // SmoothNormals uses these indices on the position list without a check of its
                // own, so a bad one must stop here.
                if (index >= vertices) {
                    return Fail(fmt::format("{}.indices: vertex {} does not exist ({} vertices)", field,
                                            index, vertices));
                }
                mesh.Indices.push_back(index);
            }
        } else {
            // Without an index list the vertices are taken in order, three to a triangle: 0, 1, 2,
            // then 3, 4, 5. Writing the indices out gives the code below one form to handle.
            for (std::size_t v = 0; v < vertices; ++v) {
                mesh.Indices.push_back(static_cast<std::uint32_t>(v));
            }
        }
        if (mesh.Indices.size() % 3 != 0) {
            return Fail(
                fmt::format("{}: {} indices do not make whole triangles", field, mesh.Indices.size()));
        }
        // Must follow the index checks, since the normals are built from the triangles.
        if (mesh.Normals.empty()) {
            mesh.Normals = SmoothNormals(mesh);
        }
        mesh.LocalBounds = ComputeBounds(mesh.Positions);
        return Ok();
    }

    // Stores four joints and four weights for each vertex, and builds a box for each joint around
    // the vertices it moves. Positions must already be filled, and both input lists must hold four
    // numbers per position, which perVertex has checked. Success means at least one joint was
    // recorded, and ReadMeshes uses that to tell skinned primitives from plain ones.
    static Result<void> ReadSkinning(const std::vector<float>& joints, const std::vector<float>& weights,
                                     const std::string& at, ModelPrimitive& out) {
        MeshData& mesh = out.Mesh;
        const std::size_t vertices = mesh.Positions.size();
        // Maps a joint number to its entry in out.Joints, -1 while it has none. Entries appear in
        // order of first use: joints 7, 2, 7 give entries 0 and 1, and the second 7 finds entry 0
        // again.
        std::vector<int> boxOf(MaxSkinJoints, -1);
        for (std::size_t v = 0; v < vertices; ++v) {
            glm::vec4 j(joints[v * 4], joints[v * 4 + 1], joints[v * 4 + 2], joints[v * 4 + 3]);
            glm::vec4 w(weights[v * 4], weights[v * 4 + 1], weights[v * 4 + 2], weights[v * 4 + 3]);
            // Negative weights count as none, and the rest are scaled to add up to 1. Weights
            // (0.5, 0.3, 0, 0) add up to 0.8 and become (0.625, 0.375, 0, 0).
            w = glm::max(w, glm::vec4(0.0f));
            const float sum = w.x + w.y + w.z + w.w;
            // Tested before the division. Written as a negation so that a NaN sum fails as well,
            // since comparisons with NaN are false.
            if (!(sum > 1e-6f)) {
                return Fail(fmt::format("{}WEIGHTS_0: vertex {} has no weight on any joint", at, v));
            }
            w /= sum;
            for (int k = 0; k < 4; ++k) {
                if (w[k] <= 0.0f) {
                    j[k] = 0.0f; // an unweighted slot may name anything; keep it harmless
                    continue;
                }
                // The numbers come from unsigned integers, so only the upper end needs a test. It
                // also keeps the index into boxOf in range. Whether the actual skin has that many
                // joints is settled in CheckSkinnedNodes, because a mesh doesn't know which skin a
                // node will give it.
                if (j[k] >= static_cast<float>(MaxSkinJoints)) {
                    return Fail(fmt::format("{}JOINTS_0: vertex {} names joint {}; a skin has at most {}", at,
                                            v, j[k], MaxSkinJoints));
                }
                const auto joint = static_cast<std::size_t>(j[k]);
                int& box = boxOf[joint];
                if (box < 0) {
                    box = static_cast<int>(out.Joints.size());
                    // The box starts as this one vertex, so it needs no artificial starting
                    // limits. Positions are used as stored in the mesh, before any joint matrix.
                    out.Joints.push_back({static_cast<int>(joint), {mesh.Positions[v], mesh.Positions[v]}});
                }
                Bounds& b = out.Joints[static_cast<std::size_t>(box)].Box;
                b.Min = glm::min(b.Min, mesh.Positions[v]);
                b.Max = glm::max(b.Max, mesh.Positions[v]);
            }
            mesh.Joints.push_back(j);
            mesh.Weights.push_back(w);
        }
        return Ok();
    }

    // Computes a normal per vertex by adding up the normals of the triangles that use it. The
    // cross product is left unscaled: its length is twice the triangle's area, so large triangles
    // count for more. Only vertices shared by index are smoothed; two vertices at the same place
    // with different indices keep separate normals. A vertex that no triangle uses, or whose
    // triangles cancel out or have no area, gets the y axis.
    static std::vector<glm::vec3> SmoothNormals(const MeshData& mesh) {
        std::vector<glm::vec3> normals(mesh.Positions.size(), glm::vec3(0.0f));
        for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            const glm::vec3 a = mesh.Positions[mesh.Indices[t]];
            const glm::vec3 b = mesh.Positions[mesh.Indices[t + 1]];
            const glm::vec3 c = mesh.Positions[mesh.Indices[t + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            for (std::size_t k = 0; k < 3; ++k) {
                normals[mesh.Indices[t + k]] += face;
            }
        }
        for (glm::vec3& n : normals) {
            const float length = glm::length(n);
            n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
        }
        return normals;
    }

    Result<void> ReadMeshes(ModelData& out) const {
        for (std::size_t i = 0; i < _m.meshes.size(); ++i) {
            const tinygltf::Mesh& src = _m.meshes[i];
            ModelMesh mesh;
            // An unnamed mesh is called after its position, so the second becomes "mesh1". The
            // duplicate check below covers these made-up names too, and a file that names its
            // first mesh "mesh1" and leaves the second unnamed is refused.
            mesh.Name = src.name.empty() ? fmt::format("mesh{}", i) : src.name;
            if (src.primitives.empty()) {
                return Fail(fmt::format("meshes[{}]: has no primitives", i));
            }
            for (std::size_t p = 0; p < src.primitives.size(); ++p) {
                ModelPrimitive primitive;
                const std::string field = fmt::format("meshes[{}].primitives[{}]", i, p);
                if (auto ok = ReadPrimitive(src.primitives[p], field, out.Materials.size(), primitive); !ok) {
                    return ok;
                }
                const bool skinned = !primitive.Mesh.Joints.empty();
                // The first primitive decides for the mesh and the others must agree, because a
                // node gives its skin to the mesh as a whole.
                if (p > 0 && skinned != mesh.Skinned) {
                    return Fail(field + ": some primitives of the mesh are skinned and some are not");
                }
                mesh.Skinned = skinned;
                mesh.Primitives.push_back(std::move(primitive));
            }
            for (const ModelMesh& other : out.Meshes) {
                if (other.Name == mesh.Name) {
                    return Fail(
                        fmt::format("meshes[{}].name: \"{}\" is taken by another mesh", i, mesh.Name));
                }
            }
            out.Meshes.push_back(std::move(mesh));
        }
        return Ok();
    }

    // Reads placement and links in one pass, then looks for loops and collects the roots. A parent
    // may come before its child in the file, so a node's Parent can be set before its own turn;
    // the loop therefore fills fields one by one and must not replace the node as a whole.
    Result<void> ReadNodes(ModelData& out) const {
        const std::size_t count = _m.nodes.size();
        out.Nodes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const tinygltf::Node& src = _m.nodes[i];
            ModelNode& node = out.Nodes[i];
            const std::string field = fmt::format("nodes[{}]", i);
            node.Name = src.name;
            if (src.mesh >= static_cast<int>(out.Meshes.size())) {
                return Fail(fmt::format("{}.mesh: mesh {} does not exist", field, src.mesh));
            }
            // Skins are converted after the nodes, so the limit comes from the parsed model and
            // not from the output. Negative numbers pass, meaning no mesh or no skin.
            if (src.skin >= static_cast<int>(_m.skins.size())) {
                return Fail(fmt::format("{}.skin: skin {} does not exist", field, src.skin));
            }
            node.Mesh = src.mesh;
            node.Skin = src.skin;
            // The file lists the matrix column by column, which is also how glm stores it, so the
            // 16 numbers are copied straight across.
            if (src.matrix.size() == 16) {
                glm::mat4 m;
                for (int k = 0; k < 16; ++k) {
                    glm::value_ptr(m)[k] = static_cast<float>(src.matrix[static_cast<std::size_t>(k)]);
                }
                // Columns of an affine matrix: scale is their length, rotation what remains.
                for (int c = 0; c < 3; ++c) {
                    node.Scale[c] = glm::length(glm::vec3(m[c]));
                }
                // The scale divides the columns next, so a zero length has to be refused first.
                if (node.Scale.x <= 0.0f || node.Scale.y <= 0.0f || node.Scale.z <= 0.0f) {
                    return Fail(field + ".matrix: does not place the node (zero scale)");
                }
                const glm::mat3 rotation{glm::vec3(m[0]) / node.Scale.x, glm::vec3(m[1]) / node.Scale.y,
                                         glm::vec3(m[2]) / node.Scale.z};
                node.Rotation = glm::normalize(glm::quat_cast(rotation));
                node.Translation = glm::vec3(m[3]);
            } else if (!src.matrix.empty()) {
                return Fail(field + ".matrix: expected 16 numbers");
            }
            // The separate values are applied after the matrix and win where both are given. What
            // is missing keeps the matrix's part, or the node's default when there is no matrix.
            if (src.translation.size() == 3) {
                node.Translation = glm::vec3(src.translation[0], src.translation[1], src.translation[2]);
            }
            if (src.rotation.size() == 4) { // glTF order x, y, z, w
                // The glm constructor takes w first. A file value of (0, 0, 0.7071, 0.7071), a
                // quarter turn about z, is passed as 0.7071, 0, 0, 0.7071.
                node.Rotation =
                    glm::quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                              static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]));
                const float length = glm::length(node.Rotation);
                if (!(length > 1e-6f)) {
                    return Fail(field + ".rotation: not a rotation");
                }
                node.Rotation /= length;
            }
            if (src.scale.size() == 3) {
                node.Scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
            }
            // Tests ten numbers at once, as a NaN or an infinity in one carries into the sum. An
            // infinite rotation gets past the length test above, but dividing it by its length
            // yields NaN, which is caught here.
            const float sum = node.Translation.x + node.Translation.y + node.Translation.z + node.Rotation.x +
                              node.Rotation.y + node.Rotation.z + node.Rotation.w + node.Scale.x +
                              node.Scale.y + node.Scale.z;
            if (!std::isfinite(sum)) {
                return Fail(field + ": its placement holds a number that is not finite");
            }
            for (int child : src.children) {
                if (child < 0 || static_cast<std::size_t>(child) >= count) {
                    return Fail(fmt::format("{}.children: node {} does not exist", field, child));
                }
                ModelNode& c = out.Nodes[static_cast<std::size_t>(child)];
                // Keeps the nodes a forest by allowing each at most one parent. It also catches a
                // node that lists itself, or the same child twice.
                if (c.Parent >= 0 || static_cast<std::size_t>(child) == i) {
                    return Fail(fmt::format("{}.children: node {} already has a parent", field, child));
                }
                c.Parent = static_cast<int>(i);
                node.Children.push_back(child);
            }
        }
        // A loop of nodes has no root above it: walk up from every node.
        for (std::size_t i = 0; i < count; ++i) {
            // A walk without a loop passes each node at most once, so it takes no more than
            // `count` steps. With two nodes that are each other's parent, the third step exceeds 2
            // and fails. Later walks up the parents, such as the one in ReadSkins, rely on this to
            // end.
            std::size_t steps = 0;
            for (int n = static_cast<int>(i); n >= 0; n = out.Nodes[static_cast<std::size_t>(n)].Parent) {
                if (++steps > count) {
                    return Fail(fmt::format("nodes[{}]: its parents form a loop", i));
                }
            }
            if (out.Nodes[i].Parent < 0) {
                out.Roots.push_back(static_cast<int>(i));
            }
        }
        return Ok();
    }

    // Reads each skin's joints, the name path of each joint and its inverse bind matrix, three
    // lists that run in parallel. The position in them is the joint number that vertices use, so
    // the file's order must be kept.
    Result<void> ReadSkins(ModelData& out) const {
        for (std::size_t i = 0; i < _m.skins.size(); ++i) {
            const tinygltf::Skin& src = _m.skins[i];
            const std::string field = fmt::format("skins[{}]", i);
            ModelSkin skin;
            skin.Name = src.name.empty() ? fmt::format("skin{}", i) : src.name;
            if (src.joints.empty()) {
                return Fail(field + ".joints: a skin needs at least one joint");
            }
            if (src.joints.size() > static_cast<std::size_t>(MaxSkinJoints)) {
                return Fail(fmt::format("{}.joints: {} joints; a skin has at most {}", field,
                                        src.joints.size(), MaxSkinJoints));
            }
            std::unordered_set<int> members;
            for (std::size_t j = 0; j < src.joints.size(); ++j) {
                const int node = src.joints[j];
                if (node < 0 || static_cast<std::size_t>(node) >= out.Nodes.size()) {
                    return Fail(fmt::format("{}.joints[{}]: node {} does not exist", field, j, node));
                }
                // A node listed twice would give one joint two numbers, and both would produce the
                // same path.
                if (!members.insert(node).second) {
                    return Fail(fmt::format("{}.joints[{}]: node {} is listed twice", field, j, node));
                }
                skin.Joints.push_back(node);
            }
            std::unordered_set<std::string> paths;
            for (std::size_t j = 0; j < skin.Joints.size(); ++j) {
                // Builds the path from the joint upwards, putting each parent in front: "head",
                // then "spine/head", then "hips/spine/head". The walk stops at the first parent
                // that isn't a joint of this skin, so nodes above the skeleton don't appear in the
                // path.
                std::string path;
                for (int n = skin.Joints[j]; n >= 0 && members.contains(n);
                     n = out.Nodes[static_cast<std::size_t>(n)].Parent) {
                    const std::string& name = out.Nodes[static_cast<std::size_t>(n)].Name;
                    // With a slash inside a name, different chains could spell the same path; with
                    // an empty name, a level would be lost from it.
                    if (name.empty() || name.find('/') != std::string::npos) {
                        return Fail(fmt::format("{}.joints[{}]: node {} needs a name without '/' (joints are "
                                                "matched to rig bones by name)",
                                                field, j, n));
                    }
                    path = path.empty() ? name : name + "/" + path;
                }
                // Equal names are fine under different parents, but two siblings with one name end
                // up here.
                if (!paths.insert(path).second) {
                    return Fail(fmt::format("{}.joints[{}]: the joint path \"{}\" is taken by another joint",
                                            field, j, path));
                }
                skin.JointPaths.push_back(std::move(path));
            }
            // Each joint starts with the identity, which is what the format means when a skin
            // gives no matrices.
            skin.InverseBind.assign(skin.Joints.size(), glm::mat4(1.0f));
            if (src.inverseBindMatrices >= 0) {
                const std::string at = field + ".inverseBindMatrices";
                R<View> view = Access(src.inverseBindMatrices, at, {TINYGLTF_TYPE_MAT4},
                                      {TINYGLTF_COMPONENT_TYPE_FLOAT});
                if (!view) {
                    return Fail(view.Error());
                }
                // One matrix too few would make the copy below read past the values, and one too
                // many means the lists don't belong together.
                if (view.Value().Count != skin.Joints.size()) {
                    return Fail(fmt::format("{}: {} matrices for {} joints", at, view.Value().Count,
                                            skin.Joints.size()));
                }
                std::vector<float> values;
                if (auto ok = Floats(view.Value(), at, values); !ok) {
                    return ok;
                }
                // Each matrix is 16 floats in column order, so joint 2's begins at value 32.
                for (std::size_t j = 0; j < skin.Joints.size(); ++j) {
                    std::memcpy(glm::value_ptr(skin.InverseBind[j]), values.data() + j * 16,
                                16 * sizeof(float));
                }
            }
            out.Skins.push_back(std::move(skin));
        }
        return Ok();
    }

    // Compares what the earlier steps could only check apart: a mesh with joints needs a node with
    // a skin, and the reverse. It indexes meshes and skins with the nodes' numbers, so it must run
    // after all three have been read and checked.
    static Result<void> CheckSkinnedNodes(const ModelData& out) {
        for (std::size_t i = 0; i < out.Nodes.size(); ++i) {
            const ModelNode& node = out.Nodes[i];
            if (node.Mesh < 0) {
                if (node.Skin >= 0) {
                    return Fail(fmt::format("nodes[{}].skin: the node has no mesh to deform", i));
                }
                continue;
            }
            const ModelMesh& mesh = out.Meshes[static_cast<std::size_t>(node.Mesh)];
            if (mesh.Skinned != (node.Skin >= 0)) {
                return Fail(
                    mesh.Skinned
                        ? fmt::format("nodes[{}]: mesh \"{}\" has joints but the node gives no skin", i,
                                      mesh.Name)
                        : fmt::format("nodes[{}].skin: mesh \"{}\" has no joints to deform", i, mesh.Name));
            }
            if (node.Skin < 0) {
                continue;
            }
            const std::size_t joints = out.Skins[static_cast<std::size_t>(node.Skin)].Joints.size();
            // Done per node because several nodes may show the same mesh with different skins. The
            // primitive's list holds only joints that carry weight on some vertex, so the number
            // in an unweighted slot does no harm.
            for (const ModelPrimitive& p : mesh.Primitives) {
                for (const JointBounds& j : p.Joints) {
                    if (static_cast<std::size_t>(j.Joint) >= joints) {
                        return Fail(fmt::format(
                            "nodes[{}]: mesh \"{}\" uses joint {} but skin \"{}\" has {} joints", i,
                            mesh.Name, j.Joint, out.Skins[static_cast<std::size_t>(node.Skin)].Name, joints));
                    }
                }
            }
        }
        return Ok();
    }

    // Copies each channel together with its sampler's keys, so two channels that share a sampler
    // each get their own times and values. What is checked here, at least one key, rising times
    // and one value per key, is what SampleChannel depends on.
    Result<void> ReadAnimations(ModelData& out) const {
        for (std::size_t i = 0; i < _m.animations.size(); ++i) {
            const tinygltf::Animation& src = _m.animations[i];
            const std::string field = fmt::format("animations[{}]", i);
            ModelAnimation animation;
            animation.Name = src.name.empty() ? fmt::format("animation{}", i) : src.name;
            for (const ModelAnimation& other : out.Animations) {
                if (other.Name == animation.Name) {
                    return Fail(
                        fmt::format("{}.name: \"{}\" is taken by another animation", field, animation.Name));
                }
            }
            for (std::size_t c = 0; c < src.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = src.channels[c];
                const std::string at = fmt::format("{}.channels[{}]", field, c);
                ModelChannel channel;
                if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= out.Nodes.size()) {
                    return Fail(fmt::format("{}.target.node: node {} does not exist", at, ch.target_node));
                }
                channel.Node = ch.target_node;
                // Translation and scale have three numbers per key. Rotation changes this to four,
                // which also selects the accepted types and the scaling to unit length below.
                int components = 3;
                if (ch.target_path == "translation") {
                    channel.Path = ChannelPath::Translation;
                } else if (ch.target_path == "rotation") {
                    channel.Path = ChannelPath::Rotation;
                    components = 4;
                } else if (ch.target_path == "scale") {
                    channel.Path = ChannelPath::Scale;
                } else {
                    return Fail(
                        fmt::format("{}.target.path: \"{}\" is not supported (translation, rotation or "
                                    "scale)",
                                    at, ch.target_path));
                }
                if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= src.samplers.size()) {
                    return Fail(fmt::format("{}.sampler: sampler {} does not exist", at, ch.sampler));
                }
                const tinygltf::AnimationSampler& s = src.samplers[static_cast<std::size_t>(ch.sampler)];
                const std::string sampler = fmt::format("{}.samplers[{}]", field, ch.sampler);
                if (s.interpolation == "LINEAR" || s.interpolation.empty()) {
                    channel.Interpolation = ChannelInterpolation::Linear;
                } else if (s.interpolation == "STEP") {
                    // The remaining mode, cubic splines, stores tangents beside each value. Three
                    // entries per key would not fit the one-to-one pairing of times and values.
                    channel.Interpolation = ChannelInterpolation::Step;
                } else {
                    return Fail(fmt::format("{}.interpolation: \"{}\" is not supported (LINEAR or STEP)",
                                            sampler, s.interpolation));
                }
                R<View> input = Access(s.input, sampler + ".input", {TINYGLTF_TYPE_SCALAR},
                                       {TINYGLTF_COMPONENT_TYPE_FLOAT});
                if (!input) {
                    return Fail(input.Error());
                }
                if (auto ok = Floats(input.Value(), sampler + ".input", channel.Times); !ok) {
                    return ok;
                }
                for (std::size_t k = 0; k < channel.Times.size(); ++k) {
                    // Equal times are refused as well as falling ones: SampleChannel divides by
                    // the gap between neighbouring keys, which must not be zero.
                    if (channel.Times[k] < 0.0f || (k > 0 && channel.Times[k] <= channel.Times[k - 1])) {
                        return Fail(
                            fmt::format("{}.input: key {} at {}s is not after the one before it (times "
                                        "rise from 0)",
                                        sampler, k, channel.Times[k]));
                    }
                }
                constexpr int Float = TINYGLTF_COMPONENT_TYPE_FLOAT;
                // Rotations may be stored as small integers to save space, so these types are let
                // in for them; the other two paths take floats only.
                R<View> output =
                    components == 4
                        ? Access(s.output, sampler + ".output", {TINYGLTF_TYPE_VEC4},
                                 {Float, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                  TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT})
                        : Access(s.output, sampler + ".output", {TINYGLTF_TYPE_VEC3}, {Float});
                if (!output) {
                    return Fail(output.Error());
                }
                if (output.Value().Count != channel.Times.size()) {
                    return Fail(fmt::format("{}.output: {} values for {} key times", sampler,
                                            output.Value().Count, channel.Times.size()));
                }
                std::vector<float> values;
                if (auto ok = Floats(output.Value(), sampler + ".output", values); !ok) {
                    return ok;
                }
                for (std::size_t k = 0; k < channel.Times.size(); ++k) {
                    const float* v = values.data() + k * static_cast<std::size_t>(components);
                    // Each path shares one vec4. Rotations keep the file's order x, y, z, w, while
                    // translation and scale leave w at 0.
                    glm::vec4 value(v[0], v[1], v[2], components == 4 ? v[3] : 0.0f);
                    if (components == 4) {
                        const float length = glm::length(value);
                        if (!(length > 1e-6f)) {
                            return Fail(fmt::format("{}.output: key {} is not a rotation", sampler, k));
                        }
                        // Integer storage rounds the numbers, so the length is set back to 1;
                        // blending expects unit quaternions.
                        value /= length;
                    }
                    channel.Values.push_back(value);
                }
                // The animation lasts as long as its latest key in any channel. Taking the last
                // time is valid because Access refuses an empty input.
                animation.Duration = std::max(animation.Duration, channel.Times.back());
                animation.Channels.push_back(std::move(channel));
            }
            out.Animations.push_back(std::move(animation));
        }
        return Ok();
    }

    const tinygltf::Model& _m;
};

} // namespace

// Goes from bytes to a finished model in two stages: the library parses the container, then Reader
// checks and converts the result. The header is tested first so that a file of another kind gets a
// plain message instead of a parser error. Twelve bytes is the size of the fixed header, and the
// comparison needs its first four.
Result<ModelData> ReadGlb(std::string_view bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        return R<ModelData>::Failure("not a binary glTF file (no \"glTF\" header)");
    }
    tinygltf::TinyGLTF loader;
    // The library is built without its own picture decoder, so a replacement must be set before
    // loading. The file callbacks must be in place by then too, or a model could make the loader
    // open files.
    loader.SetImageLoader(SkipImage, nullptr);
    loader.SetFsCallbacks(
        tinygltf::FsCallbacks{RefuseFileExists, KeepPath, RefuseRead, RefuseWrite, nullptr});
    tinygltf::Model model;
    std::string error;
    std::string warning;
    // The loader takes a 32-bit length. A larger size is capped, as a plain cast would wrap it to
    // some small number. Warnings are collected because the call asks for a place to put them, but
    // they are not reported.
    const bool parsed = loader.LoadBinaryFromMemory(
        &model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
        static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu)), "");
    if (!parsed) {
        return R<ModelData>::Failure(error.empty() ? "the file could not be parsed" : FirstLine(error));
    }
    // The parsed model lives only until this function returns; Reader copies what it keeps, so the
    // result doesn't point into it.
    return Reader(model).Read();
}

// Gives the channel's value at a time in seconds, as a vec4 in the layout ReadAnimations stored.
// Before the first key and after the last it holds the end values, so a channel shorter than its
// animation rests on its last key. These two tests also deal with a channel of one key, and with
// no keys at all the result is zero.
glm::vec4 SampleChannel(const ModelChannel& channel, float time) {
    const std::vector<float>& times = channel.Times;
    if (times.empty()) {
        return glm::vec4(0.0f);
    }
    if (time <= times.front()) {
        return channel.Values.front();
    }
    if (time >= times.back()) {
        return channel.Values.back();
    }
    // Finds the first key later than the time. Strictly between the ends, that key has one before
    // it. With keys at 0, 1 and 3 and a time of 2, next is 2, prev is 1 and t is (2 - 1) / (3 - 1)
    // = 0.5. A time exactly on a key makes that key prev, so a stepped channel changes at the key
    // itself.
    const auto next =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const std::size_t prev = next - 1;
    if (channel.Interpolation == ChannelInterpolation::Step) {
        return channel.Values[prev];
    }
    const float t = (time - times[prev]) / (times[next] - times[prev]);
    const glm::vec4 a = channel.Values[prev];
    const glm::vec4 b = channel.Values[next];
    if (channel.Path != ChannelPath::Rotation) {
        return a + (b - a) * t;
    }
    // The values are stored with w last, while the glm constructor wants it first; the return
    // below changes the order back.
    const glm::quat qa(a.w, a.x, a.y, a.z);
    const glm::quat qb(b.w, b.x, b.y, b.z);
    // A quaternion and its negative are the same rotation. When the dot product is negative the
    // two lie on opposite sides, and flipping one makes the blend take the shorter way round.
    const glm::quat q = glm::slerp(qa, glm::dot(qa, qb) < 0.0f ? -qb : qb, t);
    return glm::vec4(q.x, q.y, q.z, q.w);
}

} // namespace Engine::Render
