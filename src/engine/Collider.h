#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class SceneObject;

struct OrientedBox {
    Vec3 center{0.0f};
    Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 half{0.5f};
};

bool overlaps(const OrientedBox& a, const OrientedBox& b);

// A box collider. Triggers are tested by the runtime itself once per fixed step; a pair is
// tested only when one of the two is a trigger and at least one of them moves.
class BoxCollider : public ComponentOf<BoxCollider> {
public:
    static void describe(Describe<BoxCollider>& d);

    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool isTrigger = false;
    bool movable = false;

    OrientedBox worldBox() const;
    // worldBox, kept for a collider that does not move until its object, one of its parents
    // or its own box changes: most volumes of a track stand still for the whole race.
    const OrientedBox& currentBox() const;

private:
    struct Link {
        const SceneObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    bool cacheHolds() const;
    mutable OrientedBox cache_;
    mutable std::vector<Link> cacheChain_;
    mutable Vec3 cacheCenter_{0.0f}, cacheSize_{0.0f};
    mutable bool cached_ = false;
};

}  // namespace engine
