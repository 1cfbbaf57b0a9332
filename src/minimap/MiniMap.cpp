#include "minimap/MiniMap.h"

#include "engine/SceneObject.h"

namespace minimap {

const engine::ComponentType& MiniMap::componentType() {
    static const auto t = engine::makeType<MiniMap>("MiniMap");
    return t;
}

void MiniMap::eachRef(const engine::RefVisitor& visit) {
    visit(target.handleRef());
}

}  // namespace minimap
