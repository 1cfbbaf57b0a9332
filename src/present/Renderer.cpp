#include "present/Renderer.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "present/Canvas.h"
#include "present/Gl.h"
#include "present/Particles.h"
#include "present/Shaders.h"
#include "present/UiPainter.h"
#include "present/VertexPacking.h"

// Mesa and the desktop bus keep driver state until the process ends; LeakSanitizer
// counts that as leaks. Ours are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:libGLX.so\nleak:libEGL_mesa.so\nleak:libEGL.so\nleak:libgallium\n"
           "leak:swrast_dri.so\nleak:libLLVM\nleak:libdbus-1.so\nleak:libX11.so\nleak:libSDL2\n"
           "leak:libglapi.so\nleak:libxcb\n";
}

namespace present {

namespace {

unsigned compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    setShaderSource(s, source);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLint loc(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// What each quality level spends: pixels are the budget on a software rasteriser.
struct Quality {
    int shadowSize;      // 0: a dark disc under each caster instead of a shadow map
    float shadowReach;   // metres around the view's focus that get shadows
    float drawDistance;  // metres; the haze closes in with it
    bool clouds;
    int textureLevel;  // how many times every texture is halved
    bool shadowEveryFrame;
};

Quality qualityFor(const engine::RenderSettings& rs) {
    static const Quality levels[] = {{0, 0.0f, 450.0f, false, 1, false},
                                     {512, 40.0f, 550.0f, true, 0, false},
                                     {2048, 70.0f, 1000.0f, true, 0, true}};
    Quality q = levels[std::clamp(rs.qualityLevel, 0, 2)];
    if (!rs.shadows) q.shadowSize = 0;
    return q;
}

// The lowest row of the sky's grid that reaches above the horizon; the rows under it look
// only downwards. An edge between rows lies wholly below the horizon when all its corners
// do, and then so does every edge under it, as long as the camera is not rolled onto its
// side: above and below are the two halves of the screen the horizon's line parts.
int firstSkyRow(const engine::Mat4& invViewProj) {
    for (int edge = shaders::skyRows; edge > 0; --edge) {
        const float y = 2.0f * static_cast<float>(edge) / shaders::skyRows - 1.0f;
        bool above = false;
        for (int c = 0; c <= shaders::skyColumns && !above; ++c) {
            const float x = 2.0f * static_cast<float>(c) / shaders::skyColumns - 1.0f;
            engine::Vec4 far = invViewProj * engine::Vec4(x, y, 1.0f, 1.0f);
            engine::Vec4 near = invViewProj * engine::Vec4(x, y, -1.0f, 1.0f);
            above = far.y / far.w > near.y / near.w;
        }
        if (!above) return edge;
    }
    return 0;
}

// Whether any of the sun's disc can fall inside the view: the way to the sun lies within the
// disc's angle of every side of the view volume and its near end. The far end is left out:
// the sky lies beyond it.
bool sunDiscInView(const std::array<engine::Vec4, 6>& planes, engine::Vec3 sunDir) {
    const engine::Vec3 toSun = -glm::normalize(sunDir);
    // a little more than the disc's angle, for the rounding of the planes
    static const float reach = std::sin(std::acos(shaders::sunDiscRim) * 1.1f);
    for (std::size_t k = 0; k < 5; ++k)
        if (glm::dot(engine::Vec3(planes[k]), toSun) < -reach) return false;
    return true;
}

// Whether the sun's glow brightens the sky below the horizon by half a level of colour or
// more. Seen from below the horizon the sun is never nearer than its height over it.
bool glowsBelowHorizon(engine::Vec3 sunDir) {
    const float up = -sunDir.y / std::max(glm::length(sunDir), 1e-6f);
    if (up <= 0.0f) return true;
    const float nearest = std::sqrt(1.0f - up * up);  // the cosine of the sun's height
    return shaders::skyGlow * std::pow(nearest, shaders::skyGlowPower) >= 0.5f / 255.0f;
}

// Planes of the view volume, inward-facing (x, y, z, d), from a view-projection matrix.
std::array<engine::Vec4, 6> frustumPlanes(const engine::Mat4& m) {
    engine::Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<engine::Vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& q : p) q /= glm::length(engine::Vec3(q));
    return p;
}

bool sphereVisible(const std::array<engine::Vec4, 6>& planes, engine::Vec3 c, float r) {
    for (const auto& p : planes)
        if (glm::dot(engine::Vec3(p), c) + p.w < -r) return false;
    return true;
}

void setInstanceAttributes() {
    for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(4 + k);
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 25,
                              reinterpret_cast<void*>(k * sizeof(engine::Vec4)));
        glVertexAttribDivisor(4 + k, 1);
    }
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(8 + k);
        glVertexAttribPointer(8 + k, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 25,
                              reinterpret_cast<void*>(sizeof(engine::Mat4) + k * sizeof(engine::Vec3)));
        glVertexAttribDivisor(8 + k, 1);
    }
}

}  // namespace

std::string withDefines(const char* source, const std::string& defines) {
    std::string s(source);
    std::size_t body = s.rfind("#version", 0) == 0 ? s.find('\n') + 1 : 0;
    return s.substr(0, body) + defines + s.substr(body);
}

unsigned buildProgram(const char* vertex, const char* fragment, std::string& error) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, error);
    unsigned fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Renderer::Renderer() {
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10);
        return;
    }
#endif
    namespace sh = shaders;
    skyWithSun_.built = true;
    skyWithSun_.id =
        buildProgram(sh::skyVertex, withDefines(sh::skyFragment, "#define SUN_DISC\n").c_str(), error_);
    if (skyWithSun_.id) {
        readySky(skyWithSun_);
        blitProgram_ = buildProgram(sh::blitVertex, sh::blitFragment, error_);
    }
    if (blitProgram_) {
        blitU_ = {.alpha = loc(blitProgram_, "uAlpha"), .aspect = loc(blitProgram_, "uAspect")};
        glUseProgram(blitProgram_);
        glUniform1i(loc(blitProgram_, "uTex"), 0);
    }
    glUseProgram(0);
    particles_ = std::make_unique<ParticleRenderer>();
    if (error_.empty()) error_ = particles_->error();
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(0);

    disc_ = std::make_unique<engine::Mesh>();
    disc_->vertices.push_back({engine::Vec3(0.0f), engine::Vec3(0, 1, 0)});
    for (int i = 0; i <= 16; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 16.0f;
        disc_->vertices.push_back({engine::Vec3(std::cos(a), 0.0f, std::sin(a)), engine::Vec3(0, 1, 0)});
        if (i > 0)
            disc_->indices.insert(disc_->indices.end(),
                                  {0u, static_cast<unsigned>(i + 1), static_cast<unsigned>(i)});
    }
    // without the font the game still runs, its texts undrawn; Font has said so in the log
    (void)font_.load(Font::defaultFile);
    painter_ = std::make_unique<UiPainter>(font_);
    if (error_.empty()) error_ = painter_->error();
}

Renderer::~Renderer() {
    painter_.reset();
    for (auto& [mesh, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
    }
    for (auto& [hash, b] : indexBuffers_) glDeleteBuffers(1, &b.ebo);
    for (auto& [file, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    freeTrail();
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    particles_.reset();
    for (const MeshProgram& p : meshPrograms_)
        if (p.id) glDeleteProgram(p.id);
    for (unsigned p : {depthProgram_, skyWithSun_.id, skyPlain_.id, blitProgram_})
        if (p) glDeleteProgram(p);
}

void Renderer::readySky(SkyProgram& sky) {
    const unsigned s = sky.id;
    sky.invViewProj = loc(s, "uInvViewProj");
    sky.horizon = loc(s, "uHorizon");
    sky.zenith = loc(s, "uZenith");
    sky.sunDir = loc(s, "uSunDir");
    sky.cloudsOn = loc(s, "uCloudsOn");
    sky.time = loc(s, "uTime");
    glUseProgram(s);
    glUniform3f(loc(s, "uSunColor"), 1.0f, 0.92f, 0.75f);
    glUniform2f(loc(s, "uGlow"), shaders::skyGlow, shaders::skyGlowPower);
    glUniform1i(loc(s, "uClouds"), 0);
}

unsigned Renderer::GpuMesh::indexType() const { return shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }

bool Renderer::GpuMesh::uploadedFrom(const engine::Mesh& mesh) const {
    return vertexData == mesh.vertices.data() && indexData == mesh.indices.data() &&
           vertexCount == mesh.vertices.size() && sourceIndexCount == mesh.indices.size();
}

const Renderer::GpuMesh* Renderer::drawable(Item& item) {
    const engine::Mesh* mesh = item.renderer->mesh;
    if (!mesh) return nullptr;
    if (item.mesh != mesh || !item.gpu || !item.gpu->uploadedFrom(*mesh)) {
        item.mesh = mesh;
        item.gpu = &upload(*mesh);
    }
    return item.gpu->indexCount > 0 ? item.gpu : nullptr;
}

const Renderer::GpuMesh& Renderer::upload(const engine::Mesh& mesh) {
    GpuMesh& g = meshes_[&mesh];
    // A mesh is uploaded once. One rebuilt in place, or a new one at a freed address, has
    // new vertex storage, so it is uploaded again; one that let its vertices go after its
    // upload still matches what it held then.
    if (g.uploadedFrom(mesh)) return g;
    auto remember = [&] {
        g.vertexData = mesh.vertices.data();
        g.indexData = mesh.indices.data();
        g.vertexCount = mesh.vertices.size();
        g.sourceIndexCount = mesh.indices.size();
        g.serial = assets_ ? assets_->serial(&mesh) : 0;
    };
    if (mesh.indices.empty()) {
        g.indexCount = 0;
        g.bytes = 0;
        remember();
        return g;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
    }
    // Packed for the rasteriser, which keeps its own copy of every buffer and fetches it per
    // vertex; indices in 16 bits where they fit.
    const PackedVertices packed = packVertices(mesh.vertices, mesh.groundUv <= 0.0f);
    g.groundUv = mesh.groundUv;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.bytes.size()), packed.bytes.data(),
                 GL_STATIC_DRAW);
    std::vector<unsigned> indices = mesh.indices;
    g.clusters = clusterTriangles(mesh.vertices, indices);
    g.shortIndices = mesh.vertices.size() <= 65536;
    if (g.ebo) releaseIndices(g.ebo);
    if (g.shortIndices) {
        std::vector<std::uint16_t> small(indices.begin(), indices.end());
        g.ebo = shareIndices(small.data(), small.size() * sizeof(std::uint16_t));
    } else {
        g.ebo = shareIndices(indices.data(), indices.size() * sizeof(unsigned));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    const GLsizei stride = packed.stride;
    auto at = [](int offset) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(PackedVertices::position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(PackedVertices::normal));
    if (g.groundUv > 0.0f) {
        glDisableVertexAttribArray(2);
    } else {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, packed.halfUv ? GL_HALF_FLOAT : GL_FLOAT, GL_FALSE, stride,
                              at(PackedVertices::uv));
    }
    // not normalised: the shader scales the 10-bit channels by the power of two in the last two bits
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, stride, at(PackedVertices::tint));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    setInstanceAttributes();
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.bytes = packed.bytes.size();
    g.min = g.max = engine::Vec3(0.0f);
    if (!mesh.vertices.empty()) {
        g.min = g.max = mesh.vertices.front().position;
        for (const engine::Vertex& v : mesh.vertices) {
            g.min = glm::min(g.min, v.position);
            g.max = glm::max(g.max, v.position);
        }
    }
    g.centre = 0.5f * (g.min + g.max);
    g.radius = 0.5f * glm::length(g.max - g.min);
    // the driver holds its own copy now
    if (assets_) (void)assets_->dropVertices(mesh);
    remember();
    return g;
}

void Renderer::releaseGone() {
    if (checkedAssets_ == assets_ && checkedRemovals_ == assets_->removals()) return;
    checkedAssets_ = assets_;
    checkedRemovals_ = assets_->removals();
    bool freed = false;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        const GpuMesh& g = it->second;
        if (g.serial == 0 || assets_->serial(it->first) == g.serial) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        if (g.ebo) releaseIndices(g.ebo);
        it = meshes_.erase(it);
        freed = true;
    }
    // the lists point at the copies just freed
    if (freed) listsRuntime_ = nullptr;
}

std::size_t Renderer::meshBytesHeld() const {
    std::size_t bytes = 0;
    for (const auto& [mesh, g] : meshes_) bytes += g.bytes;
    for (const auto& [hash, b] : indexBuffers_) bytes += b.bytes;
    return bytes;
}

unsigned Renderer::shareIndices(const void* data, std::size_t bytes) {
    const std::string_view wanted(static_cast<const char*>(data), bytes);
    const std::size_t hash = std::hash<std::string_view>{}(wanted);
    auto [first, last] = indexBuffers_.equal_range(hash);
    std::string held;
    for (auto it = first; it != last; ++it) {
        IndexBuffer& b = it->second;
        if (b.bytes != bytes) continue;
        // the same hash is not yet the same indices: the driver's copy says
        held.resize(bytes);
        glBindBuffer(GL_COPY_READ_BUFFER, b.ebo);
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes), held.data());
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        if (held == wanted) {
            ++b.users;
            return b.ebo;
        }
    }
    IndexBuffer b{0, 1, bytes};
    glGenBuffers(1, &b.ebo);
    // bound to the mesh's vertex array, which is bound
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    indexBuffers_.emplace(hash, b);
    return b.ebo;
}

void Renderer::releaseIndices(unsigned ebo) {
    auto it = std::find_if(indexBuffers_.begin(), indexBuffers_.end(),
                           [&](const auto& entry) { return entry.second.ebo == ebo; });
    if (it == indexBuffers_.end() || --it->second.users > 0) return;
    glDeleteBuffers(1, &it->second.ebo);
    indexBuffers_.erase(it);
}

namespace {

// Halves RGBA pixels by averaging each 2x2 square, as the driver builds its mip levels.
std::vector<unsigned char> halved(const unsigned char* pixels, int& w, int& h) {
    const auto sw = static_cast<std::size_t>(w), sh = static_cast<std::size_t>(h);
    const std::size_t hw = std::max<std::size_t>(1, sw / 2), hh = std::max<std::size_t>(1, sh / 2);
    auto at = [&](std::size_t x, std::size_t y, std::size_t c) {
        return pixels[(std::min(y, sh - 1) * sw + std::min(x, sw - 1)) * 4 + c];
    };
    std::vector<unsigned char> out(hw * hh * 4);
    for (std::size_t y = 0; y < hh; ++y)
        for (std::size_t x = 0; x < hw; ++x)
            for (std::size_t c = 0; c < 4; ++c)
                out[(y * hw + x) * 4 + c] =
                    static_cast<unsigned char>((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                                at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) /
                                               4);
    w = static_cast<int>(hw);
    h = static_cast<int>(hh);
    return out;
}

}  // namespace

// A quality that draws textures smaller keeps them smaller too: the driver holds only the
// levels drawn. A change of quality loads them again at the new size.
unsigned Renderer::texture(const std::string& file) {
    auto [it, fresh] = textures_.try_emplace(file);
    Texture& t = it->second;
    if (!fresh) {
        if (!t.id || t.level == textureLevel_) return t.id;
        glDeleteTextures(1, &t.id);
        t.id = 0;
    }
    t.level = textureLevel_;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        // drawn in its colour alone; said once
        engine::log::warning(file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read"));
        return 0;
    }
    std::vector<unsigned char> smaller;
    for (int k = 0; k < textureLevel_ && (w > 1 || h > 1); ++k)
        smaller = halved(smaller.empty() ? pixels : smaller.data(), w, h);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 smaller.empty() ? pixels : smaller.data());
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    setSampling(GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t.id;
}

template <class Place>
void Renderer::forEachPlaceSeen(const Item& item, const std::array<engine::Vec4, 6>& planes, int& culled,
                                Place&& place) const {
    auto one = [&](const engine::Mat4& model) {
        engine::Mat3 m3(model);
        float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
        engine::Vec3 centre(model * engine::Vec4(item.gpu->centre, 1.0f));
        float radius = item.gpu->radius * scale;
        if (sphereVisible(planes, centre, radius))
            place(model, centre, radius);
        else
            ++culled;
    };
    const engine::Mat4 world = item.object->worldMatrix();
    if (item.renderer->copies.empty()) return one(world);
    for (const engine::Mat4& copy : item.renderer->copies) one(world * copy);
}

void Renderer::refreshLists(engine::Runtime& runtime) {
    // Only a change of the scene's structure adds, removes, shows or hides a renderer.
    if (listsRuntime_ == &runtime && listsVersion_ == runtime.structureVersion()) return;
    listsRuntime_ = &runtime;
    listsVersion_ = runtime.structureVersion();
    items_.clear();
    casters_.clear();
    blobCasters_.clear();
    for (engine::MeshRenderer* mr : runtime.findAll<engine::MeshRenderer>())
        if (mr->enabled()) items_.push_back({mr, &mr->object()});
    std::vector<engine::MeshRenderer*> parts;
    for (engine::ShadowCaster* c : runtime.findAll<engine::ShadowCaster>()) {
        if (!c->enabled()) continue;
        casters_.push_back(&c->object());
        if (c->blob) blobCasters_.push_back(&c->object());
        parts.clear();
        c->object().collectInChildren(parts);
        for (Item& item : items_)
            if (std::find(parts.begin(), parts.end(), item.renderer) != parts.end()) item.caster = true;
    }
}

void Renderer::render(engine::Runtime& runtime, unsigned target, int width, int height) {
    stats_ = {};
    assets_ = &runtime.assets();
    releaseGone();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!blitProgram_ || !particles_->error().empty()) return;

    // The picture shows the canvas the widgets were laid out on. The window sets that canvas
    // from its own shape, so from 16:9 to 21:9 the picture fills it without bars.
    Viewport vp = letterbox(width, height, runtime.canvasSize().x);
    // GL counts rows from the bottom.
    int glY = height - vp.y - vp.height;
    engine::MotionBlur* blur = nullptr;
    for (engine::MotionBlur* b : runtime.findAll<engine::MotionBlur>())
        if (!blur && b->enabled()) blur = b;
    // a nitro burst over, its trail goes back until the next one
    if (blur)
        ensureTrail(vp.width, vp.height);
    else
        freeTrail();
    glViewport(vp.x, glY, vp.width, vp.height);
    glScissor(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    engine::Mat4 viewProj(1.0f);
    bool haveCamera = false;
    frameTarget_ = target;
    frameViewport_ = {vp.x, glY, vp.width, vp.height};
    drawWorld(runtime, vp.width, vp.height, viewProj, haveCamera);
    if (blur) blurInto(target, vp.x, glY, vp.width, vp.height, blur->amount);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vp.x, glY, vp.width, vp.height);
    glScissor(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    painter_->begin(vp);
    if (haveCamera) {
        // World sprites (place badges) face the camera, so they are drawn flat at their
        // projected place, smaller with distance.
        float pixelsPerUnit = engine::canvasHeight * 0.5f * focal_;
        for (engine::SpriteRenderer* s : runtime.findAll<engine::SpriteRenderer>()) {
            if (!s->enabled()) continue;
            const engine::SceneObject& o = s->object();
            engine::Vec4 clip = viewProj * engine::Vec4(o.position(), 1.0f);
            if (clip.w <= 0.05f) continue;
            engine::Vec2 c((clip.x / clip.w * 0.5f + 0.5f) * vp.canvasWidth,
                           (0.5f - clip.y / clip.w * 0.5f) * engine::canvasHeight);
            float half = std::clamp(0.5f * o.lossyScale().y * pixelsPerUnit / clip.w, 2.0f, 200.0f);
            engine::Rect r{c - engine::Vec2(half), c + engine::Vec2(half)};
            painter_->rect(r, s->color);
            if (!s->sprite.empty() && s->sprite.size() <= 3) {
                float lum = 0.3f * s->color.r + 0.6f * s->color.g + 0.1f * s->color.b;
                engine::Vec4 ink = lum > 0.55f ? engine::Vec4(0, 0, 0, 1) : engine::Vec4(1);
                painter_->text(s->sprite, r, half * 1.3f, ink, engine::TextAlign::Center);
            }
        }
    }
    painter_->paintWidgets(runtime);
    painter_->end();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void Renderer::drawWorld(engine::Runtime& runtime, int width, int height, engine::Mat4& viewProj,
                         bool& haveCamera) {
    engine::Camera* cam = nullptr;
    engine::Light* light = nullptr;
    for (engine::Camera* c : runtime.findAll<engine::Camera>())
        if (!cam && c->enabled()) cam = c;
    for (engine::Light* l : runtime.findAll<engine::Light>())
        if (!light && l->enabled()) light = l;
    engine::Vec4 sky = cam ? cam->background : engine::Vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    haveCamera = cam != nullptr;
    if (!cam) return;

    const Quality q = qualityFor(runtime.renderSettings());
    textureLevel_ = q.textureLevel;
    const engine::SceneObject& co = cam->object();
    eye_ = co.position() + cam->shake;
    // The game looks down +z with x to the right; GL's eye space looks down -z.
    engine::Mat4 view = glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) *
                        glm::mat4_cast(glm::conjugate(co.rotation())) *
                        glm::translate(engine::Mat4(1.0f), -eye_);
    float nearClip = std::max(cam->nearClip, 0.01f);
    float farClip = std::max(std::min(cam->farClip, q.drawDistance), nearClip + 0.1f);
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    engine::Mat4 proj =
        glm::perspective(glm::radians(std::clamp(cam->fieldOfView + cam->extraFieldOfView, 1.0f, 170.0f)),
                         aspect, nearClip, farClip);
    focal_ = proj[1][1];
    viewProj = proj * view;

    engine::Vec3 lightDir = glm::normalize(engine::Vec3(0.35f, -1.0f, 0.25f));
    engine::Vec3 lightColor(1.0f);
    if (light) {
        lightDir = light->object().forward();
        lightColor = light->color * light->intensity;
    }

    refreshLists(runtime);
    // The sun's view: a square around the ground just ahead of the camera.
    engine::Mat4 lightViewProj(1.0f);
    bool shadowOn = q.shadowSize > 0 && !casters_.empty();
    if (shadowOn) {
        engine::Vec3 ahead = co.forward();
        ahead.y = 0.0f;
        ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : engine::Vec3(0, 0, 1);
        engine::Vec3 focus = eye_ + ahead * (0.6f * q.shadowReach);
        focus.y = 0.0f;
        engine::Vec3 up = std::abs(lightDir.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
        engine::Mat4 lightView = glm::lookAt(-lightDir * 200.0f, engine::Vec3(0.0f), up);
        // whole texels only, so standing shadows do not crawl as the camera moves
        float texel = 2.0f * q.shadowReach / static_cast<float>(q.shadowSize);
        engine::Vec3 f = engine::Vec3(lightView * engine::Vec4(focus, 1.0f));
        f.x = std::round(f.x / texel) * texel;
        f.y = std::round(f.y / texel) * texel;
        engine::Mat4 lightProj = glm::ortho(f.x - q.shadowReach, f.x + q.shadowReach, f.y - q.shadowReach,
                                            f.y + q.shadowReach, -f.z - 250.0f, -f.z + 250.0f);
        // Below the top quality the map is drawn every other frame; between, the one drawn on
        // the frame just before serves with the box it was drawn for, so what stands still
        // keeps its shadow and a moving truck's lags a frame. Any other picture (a screenshot,
        // a second look at the same frame, another scene) draws its own.
        const long frame = runtime.time().frameCount;
        bool reuse = !q.shadowEveryFrame && shadowSize_ == q.shadowSize && shadowRuntime_ == &runtime &&
                     shadowScene_ == &runtime.activeScene() && frame == shadowFrame_ + 1;
        if (reuse) {
            lightViewProj = shadowViewProj_;
        } else {
            lightViewProj = lightProj * lightView;
            shadowViewProj_ = lightViewProj;
            shadowRuntime_ = &runtime;
            shadowScene_ = &runtime.activeScene();
            shadowFrame_ = frame;
            drawShadowMap(lightViewProj, q.shadowSize);
            // A software rasteriser starts filling the map on its own threads while the
            // frame's solid batches are still being set up.
            glFlush();
        }
    } else {
        shadowRuntime_ = nullptr;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view matrix mirrors z, so faces wound counter-clockwise in the world are
    // clockwise on screen.
    glFrontFace(GL_CW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    engine::Vec3 ambientSky = 0.45f * engine::Vec3(glm::mix(sky, engine::Vec4(0.55f, 0.7f, 0.95f, 1), 0.5f));
    engine::Vec3 ambientGround(0.28f, 0.22f, 0.17f);
    frameLight_ = {viewProj,      lightViewProj, lightDir,          lightColor,    ambientSky,
                   ambientGround, eye_,          engine::Vec3(sky), 0.5f * farClip};
    ++frameNumber_;
    boundMesh_ = nullptr;
    shadowOn_ = shadowOn;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowMap_ : 0);
    glActiveTexture(GL_TEXTURE0);

    // Renderers that share a mesh and a material are drawn in one call; what is out of
    // view is not drawn at all. See-through ones keep their order after all the solid ones.
    const auto planes = frustumPlanes(viewProj);
    batches_.clear();
    std::map<std::pair<const GpuMesh*, const engine::Material*>, std::size_t> solid;
    std::vector<std::size_t> seeThrough;
    for (Item& item : items_) {
        if (!drawable(item)) continue;
        if (!inRange(item)) {
            ++stats_.objectsCulled;
            continue;
        }
        const engine::Material* material = item.renderer->material;
        const bool opaque = !material || material->color.a >= 0.999f;
        forEachPlaceSeen(item, planes, stats_.objectsCulled,
                         [&](const engine::Mat4& model, engine::Vec3 centre, float radius) {
                             ++stats_.objectsDrawn;
                             std::size_t at = batches_.size();
                             if (!opaque) {
                                 seeThrough.push_back(at);
                             } else {
                                 auto [it, fresh] = solid.try_emplace({item.gpu, material}, at);
                                 if (!fresh) at = it->second;
                             }
                             if (at == batches_.size()) batches_.push_back({item.gpu, material, {}, 1e30f});
                             engine::Mat3 n = glm::transpose(glm::inverse(engine::Mat3(model)));
                             batches_[at].instances.push_back({model, {n[0], n[1], n[2]}});
                             batches_[at].nearest =
                                 std::min(batches_[at].nearest, glm::length(centre - eye_) - radius);
                         });
    }
    // By program and texture, and nearest first within each, so the depth test spares the
    // shading of what they hide. A software rasteriser pays for a change of program or
    // texture in every tile, more than for the pixels the depth test spares: a hidden pixel
    // costs it little. The ground comes last of its program: the road, the trucks and the
    // scenery stand on it and hide much of it, and with shadows each of its pixels looks
    // into the sun's map. Ties keep the order first met, so frames stay identical run
    // to run.
    glDisable(GL_BLEND);
    std::vector<std::size_t> order;
    std::size_t next = 0;
    for (std::size_t at = 0; at < batches_.size(); ++at) {
        if (next < seeThrough.size() && seeThrough[next] == at)
            ++next;
        else
            order.push_back(at);
    }
    // smooth paint or not, ground or not, texture, nearest
    std::vector<std::tuple<bool, bool, unsigned, float>> keys(batches_.size());
    for (std::size_t at : order) {
        const Batch& b = batches_[at];
        const engine::Material* m = b.material;
        keys[at] = {m && m->specular > 0.0f, b.mesh->groundUv > 0.0f,
                    m && !m->texture.empty() ? texture(m->texture) : 0u, b.nearest};
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // The rasteriser's threads start on what is flushed to them: every 24 batches, and
    // without shadows the first two at once, so they do not wait while the next ones are set
    // up. With shadows the map's flush starts them, and one more would hold 2 MB more of the
    // driver's memory.
    for (std::size_t k = 0; k < order.size(); ++k) {
        drawBatch(batches_[order[k]], false, &planes);
        if ((k == 1 && !shadowOn) || k % 24 == 23) glFlush();
    }
    glFlush();  // the solid world is rasterised while the sky and the rest are set up
    drawSky(viewProj, sky, q.clouds ? cam->clouds : std::string(), lightDir, sunDiscInView(planes, lightDir),
            static_cast<float>(runtime.time().time));
    boundMesh_ = nullptr;
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    for (std::size_t at : seeThrough) drawBatch(batches_[at], false, &planes);
    if (!shadowOn && runtime.renderSettings().shadows) drawBlobs(runtime);
    stats_.drawCalls += particles_->draw(runtime.particles(), viewProj, view, focal_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

// A variant is built the first time a frame draws with it: each program holds about a
// megabyte of the driver's, and a quality without shadows never draws the shadowed ones.
const Renderer::MeshProgram* Renderer::useMeshProgram(int variant) {
    MeshProgram& p = meshPrograms_[static_cast<std::size_t>(variant)];
    if (!p.built) buildMeshProgram(variant);
    if (!p.id) return nullptr;
    if (boundMesh_ != &p) glUseProgram(p.id);
    boundMesh_ = &p;
    if (p.frame != frameNumber_) {
        const Uniforms& u = p.u;
        const FrameLight& f = frameLight_;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
        glUniform3fv(u.lightDir, 1, glm::value_ptr(f.lightDir));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(f.lightColor));
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(f.ambientSky));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(f.ambientGround));
        glUniform3fv(u.eye, 1, glm::value_ptr(f.eye));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(f.fogColor));
        glUniform1f(u.fogDistance, f.fogDistance);
        p.frame = frameNumber_;
    }
    return &p;
}

// What it would have drawn stays undrawn; said once, and kept for whoever checks error().
unsigned Renderer::buildLate(const std::string& vertex, const std::string& fragment, const char* what) {
    std::string why;
    unsigned p = buildProgram(vertex.c_str(), fragment.c_str(), why);
    if (!p) {
        engine::log::error(std::string("Cannot draw ") + what + ": " + why);
        if (error_.empty()) error_ = why;
    }
    return p;
}

void Renderer::buildMeshProgram(int variant) {
    MeshProgram& p = meshPrograms_[static_cast<std::size_t>(variant)];
    p.built = true;
    std::string defines = variant == unlitProgram ? "#define UNLIT\n" : "";
    if (variant != unlitProgram && (variant & shadowedBit)) defines += "#define SHADOWED\n";
    if (variant != unlitProgram && (variant & texturedBit)) defines += "#define TEXTURED\n";
    if (variant != unlitProgram && (variant & smoothBit)) defines += "#define SMOOTH\n";
    p.id = buildLate(withDefines(shaders::meshVertex, defines), withDefines(shaders::meshFragment, defines),
                     "a kind of surface");
    if (!p.id) return;
    const unsigned id = p.id;
    p.u = {loc(id, "uViewProj"), loc(id, "uLightViewProj"), loc(id, "uTexScale"),   loc(id, "uGroundUv"),
           loc(id, "uColor"),    loc(id, "uTex"),           loc(id, "uShadowMap"),  loc(id, "uSpecular"),
           loc(id, "uLightDir"), loc(id, "uLightColor"),    loc(id, "uAmbientSky"), loc(id, "uAmbientGround"),
           loc(id, "uEye"),      loc(id, "uFogColor"),      loc(id, "uFogDistance")};
    glUseProgram(id);
    glUniform1i(p.u.tex, 0);
    glUniform1i(p.u.shadowMap, 1);
    boundMesh_ = nullptr;
}

void Renderer::drawElements(const GpuMesh& g, const engine::Mat4& model, int instances,
                            const Planes* planes) {
    glBindVertexArray(g.vao);
    auto draw = [&](int first, int count) {
        glDrawElementsInstanced(
            GL_TRIANGLES, count, g.indexType(),
            reinterpret_cast<void*>(static_cast<std::size_t>(first) * (g.shortIndices ? 2u : 4u)), instances);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(count / 3) * instances;
    };
    if (!planes || instances != 1 || g.clusters.empty()) {
        draw(0, g.indexCount);
    } else {
        engine::Mat3 m3(model);
        const float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
        // neighbouring clusters in view go in one call
        int first = 0, count = 0;
        for (const MeshCluster& c : g.clusters) {
            if (sphereVisible(*planes, engine::Vec3(model * engine::Vec4(c.centre, 1.0f)),
                              c.radius * scale)) {
                if (count == 0) first = c.firstIndex;
                count += c.indexCount;
                continue;
            }
            if (count > 0) draw(first, count);
            count = 0;
        }
        if (count > 0) draw(first, count);
    }
    glBindVertexArray(0);
}

void Renderer::drawBatch(const Batch& b, bool unlit, const Planes* planes) {
    if (b.instances.empty()) return;
    const engine::Material* m = b.material;
    engine::Vec4 color = m ? m->color : engine::Vec4(0.8f, 0.8f, 0.8f, 1.0f);
    unsigned tex = m && !m->texture.empty() ? texture(m->texture) : 0;
    float specular = m ? m->specular : 0.0f;
    int variant =
        unlit ? unlitProgram
              : (shadowOn_ ? shadowedBit : 0) | (tex ? texturedBit : 0) | (specular > 0.0f ? smoothBit : 0);
    const MeshProgram* program = useMeshProgram(variant);
    if (!program) return;
    const Uniforms& u = program->u;
    glUniform4fv(u.color, 1, glm::value_ptr(color));
    glUniform1f(u.specular, specular);
    glUniform1f(u.texScale, m ? m->textureScale : 1.0f);
    glUniform1f(u.groundUv, b.mesh->groundUv);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)),
                 b.instances.data(), GL_STREAM_DRAW);
    drawElements(*b.mesh, b.instances.front().model, static_cast<int>(b.instances.size()), planes);
}

bool Renderer::inRange(const Item& item) const {
    const engine::DrawRange& r = item.renderer->range;
    // only a range measured from its object needs where the object is
    return r.holds(eye_, r.fromObject ? item.object->position() : engine::Vec3(0.0f));
}

void Renderer::drawShadowMap(const engine::Mat4& lightViewProj, int size) {
    // built with the first shadow: a quality without shadows never pays for it
    if (!depthProgram_ && !depthTried_) {
        depthTried_ = true;
        depthProgram_ = buildLate(shaders::depthVertex, shaders::depthFragment, "shadows");
        if (depthProgram_) depthLightViewProj_ = loc(depthProgram_, "uLightViewProj");
    }
    if (!depthProgram_) return;
    if (shadowSize_ != size) {
        if (!shadowMap_) glGenTextures(1, &shadowMap_);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        // OpenGL ES (WebGL 2) takes 24-bit depth only as unsigned ints; a float type there leaves
        // the map empty and every pixel in shadow
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        setSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindTexture(GL_TEXTURE_2D, 0);
        shadowSize_ = size;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const auto planes = frustumPlanes(lightViewProj);
    std::map<const GpuMesh*, std::vector<Instance>> byMesh;
    for (Item& item : items_) {
        if (!item.caster || !inRange(item) || !drawable(item)) continue;
        // only what stands in the sun's box around the view's focus is drawn into its map
        int outside = 0;
        forEachPlaceSeen(item, planes, outside, [&](const engine::Mat4& model, engine::Vec3, float) {
            byMesh[item.gpu].push_back({model, {}});
        });
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const auto& [g, list] : byMesh) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                     GL_STREAM_DRAW);
        drawElements(*g, list.front().model, static_cast<int>(list.size()), &planes);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // back to the frame's picture, cut to its place on the screen
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    glViewport(frameViewport_[0], frameViewport_[1], frameViewport_[2], frameViewport_[3]);
    glEnable(GL_SCISSOR_TEST);
}

void Renderer::drawSky(const engine::Mat4& viewProj, engine::Vec4 horizon, const std::string& clouds,
                       engine::Vec3 sunDir, bool sunInView, float time) {
    if (!sunInView && !skyPlain_.built) {
        skyPlain_.built = true;
        skyPlain_.id = buildLate(shaders::skyVertex, shaders::skyFragment, "the sky");
        if (skyPlain_.id) readySky(skyPlain_);
    }
    // the disc costs every pixel of the sky a normalising and a fade, wherever the disc is
    const SkyProgram& sky = sunInView || !skyPlain_.id ? skyWithSun_ : skyPlain_;
    unsigned tex = clouds.empty() ? 0 : texture(clouds);
    engine::Vec3 h(horizon);
    engine::Vec3 zenith = glm::mix(h, engine::Vec3(0.22f, 0.42f, 0.78f), 0.6f);
    glUseProgram(sky.id);
    engine::Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.horizon, 1, glm::value_ptr(h));
    glUniform3fv(sky.zenith, 1, glm::value_ptr(zenith));
    glUniform3fv(sky.sunDir, 1, glm::value_ptr(sunDir));
    glUniform1f(sky.cloudsOn, tex ? 1.0f : 0.0f);
    glUniform1f(sky.time, time);
    glBindTexture(GL_TEXTURE_2D, tex);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // What the ground does not cover below the horizon keeps the clear colour, which is the
    // horizon's: the rows of the grid wholly down there would only pay for depth tests.
    const int firstRow = glowsBelowHorizon(sunDir) ? 0 : firstSkyRow(inv);
    const int cells = shaders::skyColumns * (shaders::skyRows - firstRow);
    glDrawArrays(GL_TRIANGLES, 6 * shaders::skyColumns * firstRow, 6 * cells);
    ++stats_.drawCalls;
    stats_.triangles += 2 * cells;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::drawBlobs(engine::Runtime&) {
    // Without a shadow map: a dark disc under each caster, sized from its meshes.
    const GpuMesh& disc = upload(*disc_);
    glDepthMask(GL_FALSE);
    engine::Material shade;
    shade.color = engine::Vec4(0.0f, 0.0f, 0.0f, 0.35f);
    Batch blobs{&disc, &shade, {}, 0.0f};
    std::vector<engine::MeshRenderer*> parts;
    for (engine::SceneObject* caster : blobCasters_) {
        engine::Mat4 world = caster->worldMatrix();
        engine::Mat4 toLocal = glm::inverse(world);
        engine::Vec3 lo(1e9f), hi(-1e9f);
        parts.clear();
        caster->collectInChildren(parts);
        for (engine::MeshRenderer* mr : parts) {
            if (!mr->isActiveAndEnabled() || !mr->mesh) continue;
            const GpuMesh& g = upload(*mr->mesh);
            if (!g.indexCount) continue;
            engine::Mat4 m = toLocal * mr->object().worldMatrix();
            for (int k = 0; k < 8; ++k) {
                engine::Vec3 corner((k & 1) ? g.max.x : g.min.x, (k & 2) ? g.max.y : g.min.y,
                                    (k & 4) ? g.max.z : g.min.z);
                engine::Vec3 p = engine::Vec3(m * engine::Vec4(corner, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        if (lo.x > hi.x) continue;
        engine::Vec3 centre(0.5f * (lo.x + hi.x), lo.y + 0.04f, 0.5f * (lo.z + hi.z));
        engine::Vec3 radius(0.6f * (hi.x - lo.x) + 0.1f, 1.0f, 0.6f * (hi.z - lo.z) + 0.1f);
        engine::Mat4 model =
            world * glm::translate(engine::Mat4(1.0f), centre) * glm::scale(engine::Mat4(1.0f), radius);
        blobs.instances.push_back(
            {model, {engine::Vec3(1, 0, 0), engine::Vec3(0, 1, 0), engine::Vec3(0, 0, 1)}});
    }
    drawBatch(blobs, true);
    glDepthMask(GL_TRUE);
}

void Renderer::blurInto(unsigned target, int x, int y, int w, int h, float amount) {
    // What the last frames left is laid over the new frame, so the scene streaks past the
    // edges of the screen while the middle, where the player's truck is, stays sharp; the
    // result is kept for the next frame. The trail is smeared anyway, so it is kept at half
    // the width and height: a quarter of the memory, and a quarter of the pixels to copy.
    float keep = trailValid_ ? std::clamp(amount, 0.0f, 1.0f) * 0.75f : 0.0f;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    if (keep > 0.0f) {
        glDisable(GL_DEPTH_TEST);
        glUseProgram(blitProgram_);
        glBindVertexArray(emptyVao_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, trail_.texture);
        glUniform1f(blitU_.alpha, keep);
        glUniform1f(blitU_.aspect, static_cast<float>(w) / static_cast<float>(h));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // the scissor would cut a letterboxed picture's copy
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, trail_.framebuffer);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, trail_.keptWidth(), trail_.keptHeight(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    trailValid_ = true;
}

void Renderer::ensureTrail(int w, int h) {
    if (trail_.texture && trail_.width == w && trail_.height == h) return;
    freeTrail();
    trail_.width = w;
    trail_.height = h;
    glGenTextures(1, &trail_.texture);
    glBindTexture(GL_TEXTURE_2D, trail_.texture);
    // drawn into by a blit, so of a format every GL renders to; its alpha is never read
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, trail_.keptWidth(), trail_.keptHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    setSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    glGenFramebuffers(1, &trail_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, trail_.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, trail_.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
}

void Renderer::freeTrail() {
    if (trail_.framebuffer) glDeleteFramebuffers(1, &trail_.framebuffer);
    if (trail_.texture) glDeleteTextures(1, &trail_.texture);
    trail_ = Trail{};
    trailValid_ = false;
}

bool isSoftwareRasteriser(std::string_view renderer) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(cpu) != std::string_view::npos) return true;
    return false;
}

}  // namespace present
