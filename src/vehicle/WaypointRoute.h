#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "vehicle/DriverFigures.h"

namespace vehicle {

// The track's route for computer drivers: an ordered closed loop of points on the road
// (the last point leads back to the first). One per race scene.
class WaypointRoute : public engine::ComponentOf<WaypointRoute> {
public:
    static void describe(engine::Describe<WaypointRoute>& d);

    std::vector<engine::Vec3> points;
    float roadWidth = 12.0f;            // metres, the room a driver has to go around another truck
    std::vector<engine::Vec3> pickups;  // where the nitro pickups stand
    DriverFigures drivers;              // how the computer drivers and the autopilot drive it

    int size() const { return static_cast<int>(points.size()); }
    int wrap(int i) const;
    const engine::Vec3& at(int i) const { return points[static_cast<std::size_t>(wrap(i))]; }
    int nearest(engine::Vec3 p) const;
    // Unit horizontal direction of travel at point i (from the point before to the one after).
    engine::Vec3 direction(int i) const;
    // How sharply the route bends at point i: turn angle per metre (1 / radius).
    float bend(int i) const;

    // The racing line: beside each point, as far out or in as the road allows, so that a
    // bend is taken outside, apex, outside. Worked out on first use.
    const engine::Vec3& lineAt(int i) const;
    float lineBend(int i) const;

private:
    static float bendOf(engine::Vec3 before, engine::Vec3 at, engine::Vec3 after);
    void planLine() const;
    mutable std::vector<engine::Vec3> line_;
};

}  // namespace vehicle
