/*
 * Decides whether a renderer is in range of the camera, keeps the run's materials and meshes by
 * name, and builds mesh geometry. Assets owns each mesh under its name and keeps two side tables
 * keyed by the mesh's address, so adding and removing must keep all three in step. The shape
 * builders go through quad(), which settles the winding, and Mesh::append() merges finished meshes
 * into one.
 */
#include "engine/Render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/Runtime.h"

namespace engine {

// Distance is measured on the ground (x and z), to the object or to the nearest point of the area,
// so it is 0 inside the area. The range is half open: with a near version until 100 and a far one
// from 100, a camera at exactly 100 gets the far one alone.
bool DrawRange::holds(Vec3 eye, Vec3 at) const {
    if (always()) return true;
    Vec2 p(eye.x, eye.z);
    float d =
        fromObject ? glm::length(p - Vec2(at.x, at.z)) : glm::length(p - glm::clamp(p, areaMin, areaMax));
    return d >= from && d < until;
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) { d.name("MeshRenderer"); }
void SpriteRenderer::describe(Describe<SpriteRenderer>& d) { d.name("SpriteRenderer"); }
void MeshesOwner::describe(Describe<MeshesOwner>& d) {
    d.name("MeshesOwner");
    d.value("prefix", &MeshesOwner::prefix);
}
void MeshesOwner::onDestroy() {
    // Every name starts with an empty prefix, so without this test an owner left unset would
    // remove all the meshes.
    if (!prefix.empty()) runtime().assets().removeMeshes(prefix);
}
void ShadowCaster::describe(Describe<ShadowCaster>& d) {
    d.name("ShadowCaster");
    d.value("blob", &ShadowCaster::blob);
}
void Camera::describe(Describe<Camera>& d) { d.name("Camera"); }
void Light::describe(Describe<Light>& d) { d.name("Light"); }
void ParticleSystem::describe(Describe<ParticleSystem>& d) { d.name("ParticleSystem"); }
void MotionBlur::describe(Describe<MotionBlur>& d) { d.name("MotionBlur"); }

Material& Assets::material(const std::string& name, Vec4 initialColor) {
    auto& slot = materials_[name];
    // initialColor counts for the first request alone; later ones get the same material with
    // whatever colour it has by then.
    if (!slot) {
        slot = std::make_unique<Material>();
        slot->name = name;
        slot->color = initialColor;
    }
    return *slot;
}

const Mesh& Assets::mesh(const std::string& name) const {
    auto it = meshes_.find(name);
    if (it == meshes_.end()) throw std::out_of_range("no mesh named " + name);
    return *it->second;
}

const Mesh& Assets::addMesh(const std::string& name, Mesh mesh, bool drawOnly) {
    auto& slot = meshes_[name];
    // a mesh replaced under the same name keeps its address, as renderers point at it
    // shared by every runtime's assets, so an address freed by one and reused by another is
    // told apart too
    static std::atomic<std::uint64_t> made{0};
    if (slot)
        *slot = std::move(mesh);
    else
        slot = std::make_unique<Mesh>(std::move(mesh));
    // Counting starts at 1, which leaves 0 free for serial() to mean not held. A replaced mesh
    // gets a new number too, though its address is the same.
    serials_[slot.get()] = ++made;
    if (drawOnly)
        drawOnly_[slot.get()] = slot.get();
    else
        drawOnly_.erase(slot.get());
    return *slot;
}

int Assets::removeMeshes(const std::string& prefix) {
    int removed = 0;
    // Names are sorted, so those with the prefix stand together from lower_bound on. The side
    // tables are cleared first, while the address can still be read from the entry.
    for (auto it = meshes_.lower_bound(prefix); it != meshes_.end() && it->first.starts_with(prefix);) {
        drawOnly_.erase(it->second.get());
        serials_.erase(it->second.get());
        it = meshes_.erase(it);
        ++removed;
    }
    if (removed) ++removals_;
    return removed;
}

std::uint64_t Assets::serial(const Mesh* mesh) const {
    auto it = serials_.find(mesh);
    return it == serials_.end() ? 0 : it->second;
}

bool Assets::dropVertices(const Mesh& mesh) {
    auto it = drawOnly_.find(&mesh);
    if (it == drawOnly_.end()) return false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The mesh stays registered, so hasMesh() still finds it and meshOr() does not build it again.
    std::vector<Vertex>().swap(it->second->vertices);
    std::vector<unsigned>().swap(it->second->indices);
    return true;
}

// Wound counter-clockwise seen from the side `n` points to, whichever order the corners
// come in, so back faces can be culled.
static void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvA = Vec2(0, 0),
                 Vec2 uvC = Vec2(1, 1)) {
    auto base = static_cast<unsigned>(m.vertices.size());
    m.vertices.push_back({a, n, uvA});
    m.vertices.push_back({b, n, {uvC.x, uvA.y}});
    m.vertices.push_back({c, n, uvC});
    m.vertices.push_back({d, n, {uvA.x, uvC.y}});
    static constexpr unsigned forward[] = {0, 1, 2, 0, 2, 3}, backward[] = {0, 2, 1, 0, 3, 2};
    // With a (0,0,0), b (1,0,0), c (1,1,0) the cross product is (0,0,1): for n = +z the order is 0
    // 1 2, 0 2 3, for n = -z it is reversed. Only the first triangle is tested, so the corners
    // must go round the quad in order.
    bool ccw = glm::dot(glm::cross(b - a, c - a), n) >= 0.0f;
    for (unsigned i : ccw ? forward : backward) m.indices.push_back(base + i);
}

// groundUv is settled before vertices are added, since an empty mesh takes the scale of its first
// piece: 8 then 8 stays 8, 8 then 4 gives 0, and it stays 0 after that.
void Mesh::append(const Mesh& other, const Mat4& transform) {
    // uv taken from the ground holds while every piece says so, in place and at one scale
    groundUv =
        (vertices.empty() || groundUv == other.groundUv) && transform == Mat4(1.0f) ? other.groundUv : 0.0f;
    auto base = static_cast<unsigned>(vertices.size());
    Mat3 normals = glm::transpose(glm::inverse(Mat3(transform)));
    // a mirrored transform turns windings over; flip them back so culling still works
    bool mirrored = glm::determinant(Mat3(transform)) < 0.0f;
    for (const Vertex& v : other.vertices)
        vertices.push_back(
            {Vec3(transform * Vec4(v.position, 1.0f)), glm::normalize(normals * v.normal), v.uv, v.color});
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
}

Mesh Mesh::box(Vec3 size) {
    Mesh m;
    Vec3 h = 0.5f * size;
    quad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    quad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    quad(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    quad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    quad(m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    quad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return m;
}

Mesh Mesh::cylinder(float radius, float width, int segments) {
    Mesh m;
    float hw = 0.5f * width;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 n0(0, std::cos(a0), std::sin(a0));
        Vec3 n1(0, std::cos(a1), std::sin(a1));
        // Each side is flat, with one normal halfway between its edges; at 4 segments the first
        // runs from +y to +z and gets (0, 0.71, 0.71).
        Vec3 nm = glm::normalize(n0 + n1);
        quad(m, Vec3(-hw, 0, 0) + radius * n0, Vec3(hw, 0, 0) + radius * n0, Vec3(hw, 0, 0) + radius * n1,
             Vec3(-hw, 0, 0) + radius * n1, nm);
        auto base = static_cast<unsigned>(m.vertices.size());
        m.vertices.push_back({Vec3(hw, 0, 0), Vec3(1, 0, 0)});
        m.vertices.push_back({Vec3(hw, 0, 0) + radius * n0, Vec3(1, 0, 0)});
        m.vertices.push_back({Vec3(hw, 0, 0) + radius * n1, Vec3(1, 0, 0)});
        m.vertices.push_back({Vec3(-hw, 0, 0), Vec3(-1, 0, 0)});
        m.vertices.push_back({Vec3(-hw, 0, 0) + radius * n1, Vec3(-1, 0, 0)});
        m.vertices.push_back({Vec3(-hw, 0, 0) + radius * n0, Vec3(-1, 0, 0)});
        // n0 -> n1 turns clockwise seen from +x, so each cap lists its corners to face out
        for (unsigned k : {0u, 2u, 1u, 3u, 5u, 4u}) m.indices.push_back(base + k);
    }
    return m;
}

Mesh Mesh::ribbon(const std::vector<Vec3>& centre, float width, bool closed) {
    Mesh m;
    std::size_t n = centre.size();
    if (n < 2) return m;
    std::size_t segments = closed ? n : n - 1;
    float along = 0.0f;
    for (std::size_t i = 0; i < segments; ++i) {
        Vec3 a = centre[i];
        Vec3 b = centre[(i + 1) % n];
        // The side at a point comes from both its neighbours, so two segments that meet there
        // share the same edge and leave no gap.
        auto side = [&](std::size_t k) {
            Vec3 prev = centre[(k + n - 1) % n];
            Vec3 next = centre[(k + 1) % n];
            // An open line must not wrap round: each end uses itself for the neighbour it lacks.
            if (!closed && k == 0) prev = centre[0];
            if (!closed && k == n - 1) next = centre[n - 1];
            Vec3 dir = next - prev;
            dir.y = 0.0f;
            if (glm::length(dir) < 1e-6f) dir = Vec3(0, 0, 1);
            dir = glm::normalize(dir);
            return Vec3(dir.z, 0.0f, -dir.x) * (0.5f * width);
        };
        Vec3 sa = side(i);
        Vec3 sb = side((i + 1) % n);
        // v grows by length over width: 10 m at width 4 adds 2.5, so the texture keeps its
        // proportions.
        float next = along + glm::length(b - a) / std::max(width, 0.01f);
        quad(m, a - sa, a + sa, b + sb, b - sb, Vec3(0, 1, 0), Vec2(0, along), Vec2(1, next));
        along = next;
    }
    return m;
}

}  // namespace engine
