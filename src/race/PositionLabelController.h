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
    static const engine::ComponentType& componentType();

    engine::Ref<engine::SpriteRenderer> sr;

    void onStart() override;
    void setNewSprite(const std::string& s);
    void eachRef(const engine::RefVisitor& visit) override { visit(sr.handleRef()); }
};

}  // namespace race
