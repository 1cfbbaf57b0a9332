#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

// y is up, an object's forward axis is local +z and its right axis local +x. A positive
// yaw turns forward toward right (clockwise seen from above).
inline Quat yawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0.0f, 1.0f, 0.0f));
}

inline Quat eulerRotation(float pitchDeg, float yawDeg, float rollDeg) {
    return glm::quat(glm::radians(Vec3(pitchDeg, yawDeg, rollDeg)));
}

// The vector laid on the ground: its height left out.
inline Vec3 flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

// Yaw in degrees of a horizontal direction, the inverse of yawRotation for forward = +z.
inline float yawOf(Vec3 dir) { return glm::degrees(std::atan2(dir.x, dir.z)); }

// Unsigned angle between two vectors in degrees, 0 when either has no length.
inline float angleBetween(Vec3 a, Vec3 b) {
    float la = glm::length(a);
    float lb = glm::length(b);
    if (la <= 1e-15f || lb <= 1e-15f) return 0.0f;
    float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

// Rotation that turns forward (+z) toward dir with y up.
inline Quat lookRotation(Vec3 dir, Vec3 up = Vec3(0.0f, 1.0f, 0.0f)) {
    if (glm::length(dir) < 1e-9f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0.0f, 0.0f, 1.0f), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::quat_cast(m);
}

}  // namespace engine
