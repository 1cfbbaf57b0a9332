#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class BoxCollider;
}

namespace race {

// Remembers the last checkpoint its truck drove through and puts the truck back there on
// request, facing along the checkpoint.
class RespawnCheckPoints : public engine::ComponentOf<RespawnCheckPoints> {
public:
    static void describe(engine::Describe<RespawnCheckPoints>& d);

    engine::Vec3 Ob{0.0f};
    engine::Quat rot{1.0f, 0.0f, 0.0f, 0.0f};

    void Respawn();

    void onStart() override;
    void onTriggerEnter(engine::BoxCollider& other) override;
};

}  // namespace race
