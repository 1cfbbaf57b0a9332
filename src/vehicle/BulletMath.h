#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"

namespace vehicle {

inline btVector3 toBt(engine::Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline engine::Vec3 toVec(const btVector3& v) { return engine::Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(engine::Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline engine::Quat toQuat(const btQuaternion& q) { return engine::Quat(q.w(), q.x(), q.y(), q.z()); }

// Collision groups. Wheel rays only look for the ground, so they never hit a chassis
// (their own or another truck's) or a barrier top.
namespace group {
constexpr int ground = 1 << 0;
constexpr int barrier = 1 << 1;
constexpr int truck = 1 << 2;
constexpr int wheelRay = 1 << 3;
}  // namespace group

}  // namespace vehicle
