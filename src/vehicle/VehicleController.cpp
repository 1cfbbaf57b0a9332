#include "vehicle/VehicleController.h"

#include "vehicle/TouchPedal.h"

namespace vehicle {

const engine::ComponentType& VehicleController::componentType() {
    static const auto t = engine::makeType<VehicleController>("VehicleController");
    return t;
}

void VehicleController::eachRef(const engine::RefVisitor& visit) {
    for (auto* r : {&gasPedal, &brakePedal, &leftPedal, &rightPedal, &boostPedal}) visit(r->handleRef());
}

}  // namespace vehicle
