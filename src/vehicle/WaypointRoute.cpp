/*
 * Answers questions about a closed loop of points: the nearest one, the direction of travel, the
 * bend, and a racing line within the road. Neighbours are found through wrap, so the loop has no
 * ends. The road and the line share one bend formula, and the line is planned when lineAt first
 * needs it.
 */
#include "vehicle/WaypointRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vehicle {

void WaypointRoute::describe(engine::Describe<WaypointRoute>& d) { d.name("WaypointRoute"); }

int WaypointRoute::wrap(int i) const {
    int n = size();
    if (n == 0) return 0;
    // The remainder keeps the sign of i, so negatives are shifted up: with 10 points, -1 gives 9
    // and 12 gives 2.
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
    // Neighbours at the same spot, as in a loop of one or two points, have no direction; +z avoids
    // a division by zero.
    return len > 1e-6f ? d / len : engine::Vec3(0, 0, 1);
}

float WaypointRoute::bendOf(engine::Vec3 before, engine::Vec3 at, engine::Vec3 after) {
    engine::Vec3 a = at - before;
    engine::Vec3 b = after - at;
    a.y = b.y = 0.0f;
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-4f || lb < 1e-4f) return 0.0f;
    float cross = a.x * b.z - a.z * b.x;
    float angle = std::fabs(std::atan2(cross, glm::dot(a, b)));
    // A right-angle turn between 10 m legs gives 1.571 / 10 = 0.157, a radius of about 6.4 m.
    return angle / (0.5f * (la + lb));
}

// over two points each side, so that dense or uneven points do not read as kinks
float WaypointRoute::bend(int i) const { return bendOf(at(i - 2), at(i), at(i + 2)); }

float WaypointRoute::lineBend(int i) const { return bendOf(lineAt(i - 2), lineAt(i), lineAt(i + 2)); }

const engine::Vec3& WaypointRoute::lineAt(int i) const {
    if (line_.size() != points.size()) planLine();
    return line_[static_cast<std::size_t>(wrap(i))];
}

// A rubber band laid along the road and pulled tight, kept a truck's width inside the
// road edges: the shortest way round is the one with the widest bends.
void WaypointRoute::planLine() const {
    const int n = size();
    line_ = points;
    if (n < 3) return;
    // A 12 m road leaves 3.5 m each side; at 5 m or less the line stays on the points.
    const float room = std::max(0.5f * roadWidth - 2.5f, 0.0f);
    std::vector<engine::Vec3> right(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        engine::Vec3 d = direction(i);
        right[static_cast<std::size_t>(i)] = engine::Vec3(d.z, 0.0f, -d.x);
    }
    for (int pass = 0; pass < 300; ++pass)
        for (int i = 0; i < n; ++i) {
            auto k = static_cast<std::size_t>(i);
            engine::Vec3 mid = 0.5f * (line_[static_cast<std::size_t>(wrap(i - 1))] +
                                       line_[static_cast<std::size_t>(wrap(i + 1))]);
            // Moves only sideways from the road point, so points cannot bunch up along the road.
            float side = std::clamp(glm::dot(mid - points[k], right[k]), -room, room);
            line_[k] = points[k] + right[k] * side;
        }
}

}  // namespace vehicle
