#pragma once

#include "engine/Component.h"

namespace scenes {

// Keeps a pickup's glow (the particle system beside it) on exactly while the pickup shows.
class PickupGlow : public engine::ComponentOf<PickupGlow> {
public:
    static void describe(engine::Describe<PickupGlow>& d);
    void onUpdate() override;
};

}  // namespace scenes
