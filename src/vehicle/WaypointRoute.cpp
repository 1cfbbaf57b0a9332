#include "vehicle/WaypointRoute.h"

#include <cmath>
#include <limits>

namespace vehicle {

const engine::ComponentType& WaypointRoute::componentType() {
    static const auto t = engine::makeType<WaypointRoute>("WaypointRoute");
    return t;
}

int WaypointRoute::wrap(int i) const {
    int n = size();
    if (n == 0) return 0;
    i %= n;
    return i < 0 ? i + n : i;
}

int WaypointRoute::nearest(engine::Vec3 p) const {
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i < size(); ++i) {
        engine::Vec3 d = points[static_cast<std::size_t>(i)] - p;
        d.y = 0.0f;
        float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = i;
        }
    }
    return best;
}

engine::Vec3 WaypointRoute::direction(int i) const {
    engine::Vec3 d = at(i + 1) - at(i - 1);
    d.y = 0.0f;
    float len = glm::length(d);
    return len > 1e-6f ? d / len : engine::Vec3(0, 0, 1);
}

float WaypointRoute::bend(int i) const {
    // over two points each side, so that dense or uneven points do not read as kinks
    engine::Vec3 a = at(i) - at(i - 2);
    engine::Vec3 b = at(i + 2) - at(i);
    a.y = b.y = 0.0f;
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-4f || lb < 1e-4f) return 0.0f;
    float cross = a.x * b.z - a.z * b.x;
    float angle = std::fabs(std::atan2(cross, glm::dot(a, b)));
    return angle / (0.5f * (la + lb));
}

}  // namespace vehicle
