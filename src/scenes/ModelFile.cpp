/*
 * Turns a binary glTF file into a tree of nodes and triangle parts, then shows that tree as scene
 * objects or as merged meshes. loadModel sends the scene's root nodes through readNode, which
 * reads each primitive with readPart, which pulls its numbers out of the buffers with
 * readAccessor. These readers return false with a reason in `why`, and the first failure ends the
 * whole load. After that the ModelAsset is only read: instantiate stores meshes in the runtime's
 * assets under keys that begin with the model's file path, while flatten bakes the node transforms
 * into the vertices.
 */
#include "scenes/ModelFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/Runtime.h"

namespace scenes {

namespace {

using Model = tinygltf::Model;

// Textures are decoded by the window when it draws them; the loader only keeps paths.
bool keepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                        const unsigned char*, int, void*) {
    // Reporting success lets the load go on although no pixels were read; readPart needs nothing
    // from an image but its uri.
    return true;
}

// The bytes of accessor `index` as `count` elements of `components` values each.
template <class T>
bool readAccessor(const Model& m, int index, int components, std::vector<T>& out, std::string& why) {
    // The accessor leads to a buffer view and the view to a buffer. These indices come from the
    // file, and tinygltf marks an absent one with -1, so each is range-checked before it is used.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        why = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const auto& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        why = "accessor " + std::to_string(index) + " has no buffer view";
        return false;
    }
    const auto& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
        why = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
        return false;
    }
    const auto& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    int perElement = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    // Both helpers give -1 for a code they don't know. A caller asking for 3 values also turns
    // away a two-component accessor here.
    if (componentSize <= 0 || perElement != components) {
        why = "accessor " + std::to_string(index) + " has the wrong type";
        return false;
    }
    // A byteStride of 0 means tightly packed, so three floats step 12 bytes. Interleaved vertices
    // step further, for example 32 bytes from one position to the next.
    std::size_t stride = v.byteStride ? v.byteStride : static_cast<std::size_t>(componentSize * components);
    std::size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 4 positions of 12 bytes at
    // stride 32, starting at byte 0, need 32 * 3 + 12 = 108 bytes rather than 128. The empty case
    // is split off because count - 1 would wrap around.
    std::size_t need =
        a.count == 0 ? 0
                     : start + stride * (a.count - 1) + static_cast<std::size_t>(componentSize * components);
    if (need > data.size() || need > v.byteOffset + v.byteLength + a.byteOffset) {
        why = "accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    out.resize(a.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        for (int k = 0; k < components; ++k, p += componentSize) {
            T& dst = out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(k)];
            // Whatever the stored type, the value is converted to T, so 16-bit and 32-bit indices
            // both arrive as unsigned. memcpy is used because p need not be aligned for the type.
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float f;
                    std::memcpy(&f, p, sizeof f);
                    dst = static_cast<T>(f);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u;
                    std::memcpy(&u, p, sizeof u);
                    dst = static_cast<T>(u);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t u;
                    std::memcpy(&u, p, sizeof u);
                    dst = static_cast<T>(u);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    dst = static_cast<T>(*p);
                    break;
                // Types with a known size but no case above, such as signed shorts, end up here.
                default:
                    why = "accessor " + std::to_string(index) + " has an unsupported component type";
                    return false;
            }
        }
    }
    return true;
}

// Checks all the geometry before writing any of it, so a failure leaves `part` as it was passed
// in.
bool readPart(const Model& m, const tinygltf::Primitive& prim, const std::filesystem::path& dir,
              ModelPart& part, std::string& why) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
        why = "only triangles are drawn";
        return false;
    }
    // A missing attribute becomes -1, which tells the required ones (position, normal) from the
    // optional texture coordinates below.
    auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    std::vector<float> pos, nrm, uv;
    std::vector<unsigned> idx;
    if (attr("POSITION") < 0 || attr("NORMAL") < 0) {
        why = "needs POSITION and NORMAL";
        return false;
    }
    if (!readAccessor(m, attr("POSITION"), 3, pos, why) || !readAccessor(m, attr("NORMAL"), 3, nrm, why))
        return false;
    if (attr("TEXCOORD_0") >= 0 && !readAccessor(m, attr("TEXCOORD_0"), 2, uv, why)) return false;
    std::size_t n = pos.size() / 3;
    // Each vertex needs one entry from every attribute present: 24 vertices mean 72 position
    // values, 72 normal values and, if given, 48 texture values.
    if (nrm.size() != pos.size() || (!uv.empty() && uv.size() != 2 * n)) {
        why = "attributes of different lengths";
        return false;
    }
    if (prim.indices >= 0) {
        if (!readAccessor(m, prim.indices, 1, idx, why)) return false;
    } else {
        idx.reserve(n);
        // Without an index list the vertices are used in file order, three to a triangle: n = 6
        // gives indices 0 to 5, two triangles.
        for (unsigned i = 0; i < n; ++i) idx.push_back(i);
    }
    if (idx.size() % 3 != 0) {
        why = "index count is not a multiple of 3";
        return false;
    }
    for (unsigned i : idx)
        if (i >= n) {
            why = "index " + std::to_string(i) + " past the last vertex";
            return false;
        }
    // kept for the whole run: room for these vertices and no more
    part.mesh.vertices.reserve(part.mesh.vertices.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        engine::Vec2 t = uv.empty() ? engine::Vec2(0.0f) : engine::Vec2(uv[2 * i], uv[2 * i + 1]);
        part.mesh.vertices.emplace_back(engine::Vec3(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]),
                                        engine::Vec3(nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]), t);
    }
    // These indices count from the primitive's own first vertex. They fit because readNode passes
    // in a part whose mesh is still empty.
    part.mesh.indices = std::move(idx);
    // Without a usable material the part keeps its defaults: no name, white, no texture and no
    // shine.
    if (prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())) {
        const auto& mat = m.materials[static_cast<std::size_t>(prim.material)];
        part.material = mat.name;
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            part.color = engine::Vec4(static_cast<float>(f[0]), static_cast<float>(f[1]),
                                      static_cast<float>(f[2]), static_cast<float>(f[3]));
        // Shine is the reverse of roughness: 0.3 gives 0.7, and a fully rough 1.0 gives 0.
        part.specular =
            static_cast<float>(std::clamp(1.0 - mat.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0));
        // The texture index leads to a texture, its source to an image, and the image's uri is
        // joined to the model's folder. An image without a uri leaves the path empty, so the part
        // counts as plain coloured.
        int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0 && tex < static_cast<int>(m.textures.size())) {
            int src = m.textures[static_cast<std::size_t>(tex)].source;
            if (src >= 0 && src < static_cast<int>(m.images.size()) &&
                !m.images[static_cast<std::size_t>(src)].uri.empty())
                part.texture =
                    (dir / m.images[static_cast<std::size_t>(src)].uri).lexically_normal().string();
        }
    }
    return true;
}

bool readNode(const Model& m, int index, const std::filesystem::path& dir, int depth, ModelNode& node,
              std::string& why) {
    // The depth limit ends the recursion when nodes name each other as children. Roots start at 0,
    // so 32 levels below them are still read.
    if (index < 0 || index >= static_cast<int>(m.nodes.size()) || depth > 32) {
        why = "node " + std::to_string(index) + " does not exist";
        return false;
    }
    const auto& n = m.nodes[static_cast<std::size_t>(index)];
    node.name = n.name;
    if (n.translation.size() == 3)
        node.translation =
            engine::Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                         static_cast<float>(n.translation[2]));
    // glTF stores a rotation as x, y, z, w, while the quaternion's constructor takes w first.
    if (n.rotation.size() == 4)
        node.rotation = engine::Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                     static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    if (n.scale.size() == 3)
        node.scale = engine::Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                  static_cast<float>(n.scale[2]));
    if (n.mesh >= 0) {
        if (n.mesh >= static_cast<int>(m.meshes.size())) {
            why = "node " + n.name + ": mesh " + std::to_string(n.mesh) + " does not exist";
            return false;
        }
        for (const auto& prim : m.meshes[static_cast<std::size_t>(n.mesh)].primitives) {
            ModelPart part;
            if (!readPart(m, prim, dir, part, why)) {
                // The message grows on the way out: with the file name added by loadModel it reads
                // "FILE: node NAME: only triangles are drawn".
                why = "node " + n.name + ": " + why;
                return false;
            }
            node.parts.push_back(std::move(part));
        }
    }
    for (int child : n.children) {
        // The child is filled in place. The reference stays valid because the recursion adds only
        // to the child's own lists.
        node.children.emplace_back();
        if (!readNode(m, child, dir, depth + 1, node.children.back(), why)) return false;
    }
    return true;
}

// Scale applies first, then rotation, then translation: with scale 2, no rotation and a move of 5
// along x, a point at x = 1 lands at 7.
engine::Mat4 localMatrix(const ModelNode& n) {
    return glm::translate(engine::Mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
           glm::scale(engine::Mat4(1.0f), n.scale);
}

// Carries the product of all transforms from the root down, so every part lands in the model's
// frame. Parts are grouped by material name, and the first part met with a name represents the
// group. The stored pointer refers into the ModelAsset, which must outlive the result.
void flattenNode(const ModelNode& n, const engine::Mat4& parent, std::vector<MergedPart>& out) {
    engine::Mat4 m = parent * localMatrix(n);
    for (const ModelPart& p : n.parts) {
        MergedPart* into = nullptr;
        for (auto& e : out)
            if (e.part->material == p.material) into = &e;
        // `into` points into `out`, so it is used at once and looked up afresh for the next part,
        // before the vector can grow again.
        if (!into) into = &out.emplace_back(MergedPart{&p, {}});
        into->mesh.append(p.mesh, m);
    }
    for (const ModelNode& c : n.children) flattenNode(c, m, out);
}

void instantiateNode(engine::Scene& s, const ModelAsset& model, const ModelNode& n,
                     engine::SceneObject& parent, const std::string& path, const MaterialFor& materialFor) {
    engine::Runtime& rt = s.runtime();
    auto& o = s.create(n.name, &parent);
    o.local.position = n.translation;
    o.local.rotation = n.rotation;
    o.local.scale = n.scale;
    // Parts that keep the file's own plain colour share one mesh coloured per vertex, so a
    // node costs one draw call for them all; painted and textured parts stay apart.
    auto own = [&](const ModelPart& p) {
        // A part is tinted only if it has no texture and the caller offers no material for its
        // name.
        return p.texture.empty() && !(materialFor && materialFor(p.material));
    };
    std::string tintedKey = path + "/tinted";
    // The key is built from file and node names, so a further instance of the model finds the mesh
    // already stored and skips the merge.
    if (!rt.assets().hasMesh(tintedKey)) {
        engine::Mesh tinted;
        for (const ModelPart& p : n.parts) {
            if (!own(p)) continue;
            std::size_t first = tinted.vertices.size();
            tinted.append(p.mesh, engine::Mat4(1.0f));
            // Only the vertices just appended take this part's colour. If 24 were there before,
            // colouring starts at 24 and leaves the earlier parts alone.
            for (std::size_t v = first; v < tinted.vertices.size(); ++v)
                tinted.vertices[v].color = engine::Vec3(p.color);
        }
        rt.assets().addMesh(tintedKey, std::move(tinted), true);
    }
    // (asked of the parts: the renderer empties the shared mesh once it holds its own copy)
    if (std::any_of(n.parts.begin(), n.parts.end(),
                    [&](const ModelPart& p) { return own(p) && !p.mesh.indices.empty(); })) {
        auto& r = o.add<engine::MeshRenderer>();
        r.mesh = &rt.assets().mesh(tintedKey);
        r.material = &rt.assets().material("model.tinted");
    }
    int k = 0;
    for (const ModelPart& p : n.parts) {
        // The number advances for skipped parts too, so a key always names the part's position in
        // the node: a textured part after one plain part gets "/1".
        std::string key = path + "/" + std::to_string(k++);
        if (own(p)) continue;
        if (!rt.assets().hasMesh(key)) rt.assets().addMesh(key, p.mesh, true);
        auto& r = o.add<engine::MeshRenderer>();
        r.mesh = &rt.assets().mesh(key);
        engine::Material* chosen = materialFor ? materialFor(p.material) : nullptr;
        r.material = chosen ? chosen : &ownMaterial(rt, model, p);
    }
    for (const ModelNode& c : n.children) instantiateNode(s, model, c, o, path + "/" + c.name, materialFor);
}

}  // namespace

std::optional<ModelAsset> loadModel(const std::filesystem::path& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&keepImageUndecoded, nullptr);
    Model m;
    std::string err, warn;
    std::error_code ec;
    // The error_code form reports a file system problem as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such model file";
        return std::nullopt;
    }
    if (!loader.LoadBinaryFromFile(&m, &err, &warn, file.string())) {
        error = file.string() + ": " + (err.empty() ? std::string("not a glTF binary") : err);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return std::nullopt;
    }
    ModelAsset asset;
    asset.file = file.string();
    const auto dir = file.parent_path();
    // A file that names no default scene has -1 here and falls back to its first scene. With no
    // scenes at all, roots stays empty and the load ends in "no nodes to draw".
    int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    std::vector<int> roots;
    if (scene < static_cast<int>(m.scenes.size())) roots = m.scenes[static_cast<std::size_t>(scene)].nodes;
    std::string why;
    for (int r : roots) {
        asset.nodes.emplace_back();
        if (!readNode(m, r, dir, 0, asset.nodes.back(), why)) {
            error = file.string() + ": " + why;
            return std::nullopt;
        }
    }
    if (asset.nodes.empty()) {
        error = file.string() + ": no nodes to draw";
        return std::nullopt;
    }
    return asset;
}

void instantiate(engine::Scene& s, const ModelAsset& model, engine::SceneObject& parent,
                 const MaterialFor& materialFor) {
    for (const ModelNode& n : model.nodes)
        instantiateNode(s, model, n, parent, model.file + "/" + n.name, materialFor);
}

std::vector<MergedPart> flatten(const ModelAsset& model) {
    std::vector<MergedPart> out;
    for (const ModelNode& n : model.nodes) flattenNode(n, engine::Mat4(1.0f), out);
    return out;
}

// Keyed as "FILE#MATERIAL", so equal material names in two model files stay separate. Texture and
// specular are written again on each call.
engine::Material& ownMaterial(engine::Runtime& rt, const ModelAsset& model, const ModelPart& part) {
    engine::Material& m = rt.assets().material(model.file + "#" + part.material, part.color);
    m.texture = part.texture;
    m.specular = part.specular;
    return m;
}

}  // namespace scenes
