#include "present/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>

#include "engine/Runtime.h"
#include "present/Canvas.h"
#include "present/Gl.h"
#include "present/Particles.h"
#include "present/UiPainter.h"

// Mesa and the desktop bus keep driver state until the process ends; LeakSanitizer
// counts that as leaks. Ours are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:libGLX.so\nleak:libEGL_mesa.so\nleak:libEGL.so\nleak:libgallium\n"
           "leak:swrast_dri.so\nleak:libLLVM\nleak:libdbus-1.so\nleak:libX11.so\nleak:libSDL2\n"
           "leak:libglapi.so\nleak:libxcb\n";
}

namespace present {

namespace {

// Faces are flat and the light is directional, so lighting per vertex is exact and keeps
// the per-pixel work (the cost on a software rasteriser) to the fog.
const char* meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform float uUnlit;
out vec3 vColor;
out vec3 vWorld;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vec3 n = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    if (dot(n, uEye - w.xyz) < 0.0) n = -n;  // faces are drawn from both sides
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = uColor.rgb * (vec3(0.38) + 0.75 * uLightColor * diffuse);
    vColor = mix(lit, uColor.rgb, uUnlit);
    gl_Position = uViewProj * w;
})";

const char* meshFragment = R"(#version 330 core
in vec3 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDistance;
uniform float uUnlit;
out vec4 outColor;
void main() {
    vec3 d = (vWorld - uEye) / uFogDistance;
    float fog = (1.0 - exp(-dot(d, d))) * (1.0 - uUnlit);
    outColor = vec4(mix(vColor, uFogColor, fog), uColor.a);
})";

// A triangle that covers the screen, from gl_VertexID alone.
const char* blitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* blitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlpha;
out vec4 outColor;
void main() { outColor = vec4(texture(uTex, vUv).rgb, uAlpha); })";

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

}  // namespace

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
    meshProgram_ = buildProgram(meshVertex, meshFragment, error_);
    if (meshProgram_) blitProgram_ = buildProgram(blitVertex, blitFragment, error_);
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
                                  {0u, static_cast<unsigned>(i), static_cast<unsigned>(i + 1)});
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
        glDeleteBuffers(1, &g.ebo);
    }
    freeTarget(scene_);
    freeTarget(accum_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    particles_.reset();
    for (unsigned p : {meshProgram_, blitProgram_})
        if (p) glDeleteProgram(p);
}

const Renderer::GpuMesh& Renderer::upload(const engine::Mesh& mesh) {
    GpuMesh& g = meshes_[&mesh];
    // A mesh is uploaded once. One rebuilt in place, or a new one at a freed address, has
    // new vertex storage, so it is uploaded again.
    if (g.vao && g.vertexData == mesh.vertices.data() && g.indexData == mesh.indices.data() &&
        g.vertexCount == mesh.vertices.size() && g.indexCount == static_cast<int>(mesh.indices.size()))
        return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<void*>(offsetof(engine::Vertex, normal)));
    // Each instance's model matrix, four columns from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(2 + k);
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Mat4),
                              reinterpret_cast<void*>(k * sizeof(engine::Vec4)));
        glVertexAttribDivisor(2 + k, 1);
    }
    glBindVertexArray(0);
    g.vertexCount = mesh.vertices.size();
    g.vertexData = mesh.vertices.data();
    g.indexData = mesh.indices.data();
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.min = engine::Vec3(0.0f);
    g.max = engine::Vec3(0.0f);
    if (!mesh.vertices.empty()) {
        g.min = g.max = mesh.vertices.front().position;
        for (const engine::Vertex& v : mesh.vertices) {
            g.min = glm::min(g.min, v.position);
            g.max = glm::max(g.max, v.position);
        }
    }
    return g;
}

void Renderer::render(engine::Runtime& runtime, unsigned target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!meshProgram_ || !blitProgram_ || !particles_->error().empty()) return;

    Viewport vp = letterbox(width, height);
    // GL counts rows from the bottom.
    int glY = height - vp.y - vp.height;
    engine::MotionBlur* blur = nullptr;
    runtime.forEachActive([&](engine::SceneObject& o) {
        if (auto* b = o.get<engine::MotionBlur>(); b && b->enabled()) blur = b;
        return blur == nullptr;
    });
    if (blur) {
        ensureTarget(scene_, vp.width, vp.height, true);
        ensureTarget(accum_, vp.width, vp.height, false);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, vp.width, vp.height);
    } else {
        accumValid_ = false;
        glViewport(vp.x, glY, vp.width, vp.height);
        glScissor(vp.x, glY, vp.width, vp.height);
        glEnable(GL_SCISSOR_TEST);
    }
    engine::Mat4 viewProj(1.0f);
    bool haveCamera = false;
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
        runtime.forEachActive([&](engine::SceneObject& o) {
            auto* s = o.get<engine::SpriteRenderer>();
            if (!s || !s->enabled()) return true;
            engine::Vec4 clip = viewProj * engine::Vec4(o.position(), 1.0f);
            if (clip.w <= 0.05f) return true;
            engine::Vec2 c((clip.x / clip.w * 0.5f + 0.5f) * engine::canvasWidth,
                           (0.5f - clip.y / clip.w * 0.5f) * engine::canvasHeight);
            float half = std::clamp(0.5f * o.lossyScale().y * pixelsPerUnit / clip.w, 2.0f, 200.0f);
            engine::Rect r{c - engine::Vec2(half), c + engine::Vec2(half)};
            painter_->rect(r, s->color);
            if (!s->sprite.empty() && s->sprite.size() <= 3) {
                float lum = 0.3f * s->color.r + 0.6f * s->color.g + 0.1f * s->color.b;
                engine::Vec4 ink = lum > 0.55f ? engine::Vec4(0, 0, 0, 1) : engine::Vec4(1);
                painter_->text(s->sprite, r, half * 1.3f, ink, engine::TextAlign::Center);
            }
            return true;
        });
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
    runtime.forEachActive([&](engine::SceneObject& o) {
        if (!cam)
            if (auto* c = o.get<engine::Camera>(); c && c->enabled()) cam = c;
        if (!light)
            if (auto* l = o.get<engine::Light>(); l && l->enabled()) light = l;
        return !(cam && light);
    });
    engine::Vec4 sky = cam ? cam->background : engine::Vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    haveCamera = cam != nullptr;
    if (!cam) return;

    const engine::SceneObject& co = cam->object();
    eye_ = co.position() + cam->shake;
    // The game looks down +z with x to the right; GL's eye space looks down -z.
    engine::Mat4 view = glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) *
                        glm::mat4_cast(glm::conjugate(co.rotation())) *
                        glm::translate(engine::Mat4(1.0f), -eye_);
    float nearClip = std::max(cam->nearClip, 0.01f);
    float farClip = std::max(cam->farClip, nearClip + 0.1f);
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

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(loc(meshProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(loc(meshProgram_, "uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(loc(meshProgram_, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(loc(meshProgram_, "uEye"), 1, glm::value_ptr(eye_));
    glUniform3f(loc(meshProgram_, "uFogColor"), sky.r, sky.g, sky.b);
    glUniform1f(loc(meshProgram_, "uFogDistance"), 0.5f * farClip);
    glUniform1f(loc(meshProgram_, "uUnlit"), 0.0f);
    // Renderers that share a mesh and a colour are drawn in one call: a track holds
    // hundreds of equal barrier blocks, and each call costs on a software rasteriser.
    // See-through ones keep their hierarchy order after all the solid ones.
    batches_.clear();
    std::map<std::tuple<const void*, float, float, float, float>, std::size_t> solid;
    std::vector<std::size_t> seeThrough;
    runtime.forEachActive([&](engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            auto* mr = dynamic_cast<engine::MeshRenderer*>(c.get());
            if (!mr || !mr->enabled() || !mr->mesh || mr->mesh->indices.empty()) continue;
            const GpuMesh& g = upload(*mr->mesh);
            engine::Vec4 color = mr->material ? mr->material->color : engine::Vec4(0.8f, 0.8f, 0.8f, 1.0f);
            std::size_t at = batches_.size();
            if (color.a < 0.999f) {
                seeThrough.push_back(at);
            } else {
                auto [it, fresh] = solid.try_emplace({&g, color.r, color.g, color.b, color.a}, at);
                if (!fresh) at = it->second;
            }
            if (at == batches_.size()) batches_.push_back({&g, color, {}});
            batches_[at].models.push_back(o.worldMatrix());
        }
        return true;
    });
    // Solid batches in the order they were first met keep frames identical run to run.
    glDisable(GL_BLEND);
    std::size_t next = 0;
    for (std::size_t at = 0; at < batches_.size(); ++at) {
        if (next < seeThrough.size() && seeThrough[next] == at)
            ++next;
        else
            drawBatch(batches_[at]);
    }
    glEnable(GL_BLEND);
    for (std::size_t at : seeThrough) drawBatch(batches_[at]);
    const engine::RenderSettings& rs = runtime.renderSettings();
    if (rs.qualityLevel >= 2 && rs.shadows) drawShadows(runtime, viewProj);
    particles_->draw(runtime.particles(), viewProj, view, focal_);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::drawBatch(const Batch& b) {
    if (b.models.empty()) return;
    glUniform4fv(loc(meshProgram_, "uColor"), 1, glm::value_ptr(b.color));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.models.size() * sizeof(engine::Mat4)),
                 b.models.data(), GL_STREAM_DRAW);
    glBindVertexArray(b.mesh->vao);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.models.size()));
    glBindVertexArray(0);
}

void Renderer::drawShadows(engine::Runtime& runtime, const engine::Mat4&) {
    // A dark disc under each truck, sized from the meshes it carries, tilted with it.
    const GpuMesh& disc = upload(*disc_);
    glUniform1f(loc(meshProgram_, "uUnlit"), 1.0f);
    glDepthMask(GL_FALSE);
    Batch blobs{&disc, engine::Vec4(0.0f, 0.0f, 0.0f, 0.35f), {}};
    for (const char* tag : {"Player", "AI"}) {
        for (engine::SceneObject* truck : runtime.findAllWithTag(tag)) {
            engine::Mat4 world = truck->worldMatrix();
            engine::Mat4 toLocal = glm::inverse(world);
            engine::Vec3 lo(1e9f), hi(-1e9f);
            std::vector<engine::MeshRenderer*> parts;
            truck->collectInChildren(parts);
            for (engine::MeshRenderer* mr : parts) {
                if (!mr->isActiveAndEnabled() || !mr->mesh || mr->mesh->vertices.empty()) continue;
                const GpuMesh& g = upload(*mr->mesh);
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
            blobs.models.push_back(world * glm::translate(engine::Mat4(1.0f), centre) *
                                   glm::scale(engine::Mat4(1.0f), radius));
        }
    }
    drawBatch(blobs);
    glDepthMask(GL_TRUE);
    glUniform1f(loc(meshProgram_, "uUnlit"), 0.0f);
}

void Renderer::blurInto(unsigned target, int x, int y, int w, int h, float amount) {
    // The new frame is blended over what the last frames left, so moving things trail.
    float keep = accumValid_ ? std::clamp(amount, 0.0f, 1.0f) * 0.75f : 0.0f;
    glDisable(GL_DEPTH_TEST);
    glUseProgram(blitProgram_);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(loc(blitProgram_, "uTex"), 0);
    glUniform1f(loc(blitProgram_, "uAlpha"), 1.0f - keep);
    glBindFramebuffer(GL_FRAMEBUFFER, accum_.fbo);
    glViewport(0, 0, w, h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    accumValid_ = true;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    glDisable(GL_BLEND);
    glUniform1f(loc(blitProgram_, "uAlpha"), 1.0f);
    glBindTexture(GL_TEXTURE_2D, accum_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

void Renderer::ensureTarget(Target& t, int w, int h, bool withDepth) {
    if (t.fbo && t.width == w && t.height == h) return;
    freeTarget(t);
    accumValid_ = false;
    t.width = w;
    t.height = h;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::freeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

}  // namespace present
