/*
 * Turns a collider's local box into an oriented box in world space and tests two such boxes for
 * overlap. A box that does not move is kept along with the transforms it was built from, and is
 * rebuilt once one of those differs. The overlap test tries a cheap distance check first, then up
 * to 15 axes, and stops at the first that separates the boxes.
 */
#include "engine/Collider.h"

#include <cmath>

#include "engine/SceneObject.h"

namespace engine {

void BoxCollider::describe(Describe<BoxCollider>& d) { d.name("BoxCollider"); }

OrientedBox BoxCollider::worldBox() const {
    const SceneObject& o = object();
    Mat4 m = o.worldMatrix();
    OrientedBox box;
    box.center = Vec3(m * Vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        Vec3 axis(m[i]);
        float len = glm::length(axis);
        box.axes[i] = len > 0.0f ? axis / len : Vec3(0.0f);
        // The column's length is the scale along that axis, so a size of 4 under a scale of 2
        // gives a half extent of 4. A zero scale leaves a zero axis and a flat box instead of
        // dividing by zero.
        box.half[i] = 0.5f * std::fabs(size[i]) * len;
    }
    return box;
}

bool BoxCollider::cacheHolds() const {
    if (!cached_ || cacheCenter_ != center || cacheSize_ != size) return false;
    const SceneObject* o = &object();
    for (const Link& l : cacheChain_) {
        // The object is compared first, so a chain that has become shorter fails here before a
        // null parent is read.
        if (o != l.object || o->local.position != l.position || o->local.rotation != l.rotation ||
            o->local.scale != l.scale)
            return false;
        o = o->parent();
    }
    // Parents left over mean the root was put under a new parent, so the kept box is stale.
    return o == nullptr;
}

const OrientedBox& BoxCollider::currentBox() const {
    // The reference returned is to the member, so a later rebuild changes what an earlier caller
    // still holds.
    if (movable || !cacheHolds()) {
        cache_ = worldBox();
        cacheCenter_ = center;
        cacheSize_ = size;
        cacheChain_.clear();
        for (const SceneObject* o = &object(); o; o = o->parent())
            cacheChain_.push_back({o, o->local.position, o->local.rotation, o->local.scale});
        cached_ = true;
    }
    return cache_;
}

// Separating-axis test of two oriented boxes (the face axes of both and their cross products).
bool overlaps(const OrientedBox& a, const OrientedBox& b) {
    // Nearly parallel edges give a cross product close to zero; the padding keeps rounding noise
    // there from passing for a gap.
    constexpr float eps = 1e-6f;
    Vec3 d = b.center - a.center;
    // each box lies inside the ball through its corners: balls far apart cannot touch
    float reach = (glm::length(a.half) + glm::length(b.half)) * (1.0f + 1e-5f) + 1e-5f;
    if (glm::dot(d, d) > reach * reach) return false;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + eps;
        }
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};

    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        // Half extents of 1 and 0.5 on aligned axes with centres 2 apart separate, as 2 > 1.5;
        // boxes that just touch count as overlapping.
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            // The cross axis is not normalised, which is harmless because both sides of the
            // comparison scale with its length.
            float tv = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (tv > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace engine
