#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace race {

// The place badge carried by a truck.
class PositionLabelController : public engine::ComponentOf<PositionLabelController> {
public:
    static void describe(engine::Describe<PositionLabelController>& d);

    engine::Ref<engine::SpriteRenderer> sr;

    void onStart() override;
    void setNewSprite(const std::string& s);
};

}  // namespace race
