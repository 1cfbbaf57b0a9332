#include "present/Particles.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "present/Gl.h"
#include "present/Renderer.h"

namespace present {

namespace {

// Written in the GLSL that 3.30 core and ES 3.00 share. Four corners from gl_VertexID, one
// quad per instance. A sprite is held to a share of the screen's height, so dust right in
// front of the camera never fills the frame: pixels are what a software rasteriser pays for.
const char* const particleVertex = R"(#version 330 core
layout(location = 0) in vec4 aCentre;
layout(location = 1) in vec4 aAxis;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform float uMaxSize;
out vec2 vUv;
out vec4 vColor;
out float vBand;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 centre = aCentre.xyz;
    float w = max((uViewProj * vec4(centre, 1.0)).w, 0.01);
    float radius = 0.5 * min(aCentre.w, uMaxSize * w);
    vec3 p;
    if (aAxis.w < 0.5) {
        p = centre + (uRight * c.x + uUp * c.y) * radius;
        vBand = 0.0;
    } else {
        vec3 across = aAxis.w > 1.5 ? cross(aAxis.xyz, vec3(0.0, 1.0, 0.0)) : cross(aAxis.xyz, uEye - centre);
        float l = length(across);
        across = l > 1e-5 ? across / l : uUp;
        p = centre + aAxis.xyz * (0.5 * c.x) + across * (radius * c.y);
        vBand = 1.0;
    }
    vUv = c;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// A soft round sprite, or a band soft across its width only.
const char* const particleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vBand;
out vec4 outColor;
void main() {
    float r = mix(dot(vUv, vUv), vUv.y * vUv.y, vBand);
    float a = clamp(1.0 - r, 0.0, 1.0);
    outColor = vColor * (a * a);
})";

}  // namespace

ParticleRenderer::ParticleRenderer() {
    program_ = buildProgram(particleVertex, particleFragment, error_);
    if (!program_) return;
    viewProjAt_ = glGetUniformLocation(program_, "uViewProj");
    rightAt_ = glGetUniformLocation(program_, "uRight");
    upAt_ = glGetUniformLocation(program_, "uUp");
    eyeAt_ = glGetUniformLocation(program_, "uEye");
    maxSizeAt_ = glGetUniformLocation(program_, "uMaxSize");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(engine::ParticleInstance));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::ParticleInstance, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::ParticleInstance, axis)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(engine::ParticleInstance, rgba)));
    for (GLuint k = 0; k < 3; ++k) glVertexAttribDivisor(k, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticleRenderer::~ParticleRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (program_) glDeleteProgram(program_);
}

int ParticleRenderer::draw(const engine::ParticlePool& pool, const engine::Mat4& viewProj,
                           const engine::Mat4& view, float focal) {
    if (!program_) return 0;
    pool.collect(instances_);
    if (instances_.empty()) return 0;
    // the camera's axes in the world, from the rows of the view's rotation
    engine::Vec3 right(view[0][0], view[1][0], view[2][0]);
    engine::Vec3 up(view[0][1], view[1][1], view[2][1]);
    engine::Mat4 toWorld = glm::inverse(view);
    engine::Vec3 eye(toWorld[3]);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(rightAt_, 1, glm::value_ptr(right));
    glUniform3fv(upAt_, 1, glm::value_ptr(up));
    glUniform3fv(eyeAt_, 1, glm::value_ptr(eye));
    // a sprite spans at most about a sixth of the screen's height
    glUniform1f(maxSizeAt_, 0.3f / std::max(focal, 1e-3f));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // marks lie on the road: drawn a hair in front of it
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instances_.size() * sizeof(engine::ParticleInstance)),
                 instances_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace present
