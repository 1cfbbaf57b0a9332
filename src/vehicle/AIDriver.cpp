#include "vehicle/AIDriver.h"

namespace vehicle {

const engine::ComponentType& AIDriver::componentType() {
    static const auto t = engine::makeType<AIDriver>("AIDriver");
    return t;
}

}  // namespace vehicle
