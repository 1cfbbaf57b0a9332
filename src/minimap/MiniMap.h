#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
}

namespace minimap {

// The mini-map overlay: the track outline and every truck, centred on `target`.
class MiniMap : public engine::ComponentOf<MiniMap> {
public:
    static const engine::ComponentType& componentType();

    engine::Ref<engine::SceneObject> target;

    void eachRef(const engine::RefVisitor& visit) override;
};

}  // namespace minimap
