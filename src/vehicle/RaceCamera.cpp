#include "vehicle/RaceCamera.h"

#include "engine/SceneObject.h"

namespace vehicle {

const engine::ComponentType& RaceCamera::componentType() {
    static const auto t = engine::makeType<RaceCamera>("RaceCamera", {{"changeView", &RaceCamera::changeView}});
    return t;
}

void RaceCamera::eachRef(const engine::RefVisitor& visit) {
    visit(target.handleRef());
}

}  // namespace vehicle
