#include "engine/Render.h"

#include <cmath>
#include <stdexcept>

namespace engine {

void MeshRenderer::describe(Describe<MeshRenderer>& d) { d.name("MeshRenderer"); }
void SpriteRenderer::describe(Describe<SpriteRenderer>& d) { d.name("SpriteRenderer"); }
void Camera::describe(Describe<Camera>& d) { d.name("Camera"); }
void Light::describe(Describe<Light>& d) { d.name("Light"); }
void ParticleSystem::describe(Describe<ParticleSystem>& d) { d.name("ParticleSystem"); }
void MotionBlur::describe(Describe<MotionBlur>& d) { d.name("MotionBlur"); }

Material& Assets::material(const std::string& name, Vec4 initialColor) {
    auto& slot = materials_[name];
    if (!slot) slot = std::make_unique<Material>(Material{name, initialColor});
    return *slot;
}

const Mesh& Assets::mesh(const std::string& name) const {
    auto it = meshes_.find(name);
    if (it == meshes_.end()) throw std::out_of_range("no mesh named " + name);
    return *it->second;
}

const Mesh& Assets::addMesh(const std::string& name, Mesh mesh) {
    auto& slot = meshes_[name];
    // a mesh replaced under the same name keeps its address, as renderers point at it
    if (slot)
        *slot = std::move(mesh);
    else
        slot = std::make_unique<Mesh>(std::move(mesh));
    return *slot;
}

static void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<unsigned>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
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
        for (unsigned k = 0; k < 6; ++k) m.indices.push_back(base + k);
    }
    return m;
}

Mesh Mesh::ribbon(const std::vector<Vec3>& centre, float width, bool closed) {
    Mesh m;
    std::size_t n = centre.size();
    if (n < 2) return m;
    std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Vec3 a = centre[i];
        Vec3 b = centre[(i + 1) % n];
        auto side = [&](std::size_t k) {
            Vec3 prev = centre[(k + n - 1) % n];
            Vec3 next = centre[(k + 1) % n];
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
        quad(m, a - sa, a + sa, b + sb, b - sb, Vec3(0, 1, 0));
    }
    return m;
}

}  // namespace engine
