#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Particles.h"

namespace present {

// Draws the particle pool in one instanced call: small soft sprites facing the camera,
// streaks along their motion and marks flat on the ground, blended premultiplied so light
// and smoke share the call. Needs a current GL context for its whole life.
class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    const std::string& error() const { return error_; }
    // Inside the world's pass: depth tested against it, never written. `focal` is
    // 1 / tan(half the vertical field of view). Returns the draw calls made.
    int draw(const engine::ParticlePool& pool, const engine::Mat4& viewProj, const engine::Mat4& view,
             float focal);

private:
    std::string error_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int viewProjAt_ = -1, rightAt_ = -1, upAt_ = -1, eyeAt_ = -1, maxSizeAt_ = -1;
    std::vector<engine::ParticleInstance> instances_;
};

}  // namespace present
