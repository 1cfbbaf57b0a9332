#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace vehicle {

class WaypointRoute;

// What a route follower knows about the truck it drives.
struct TruckView {
    engine::Vec3 position{0.0f};
    engine::Vec3 forward{0, 0, 1};
    engine::Vec3 right{1, 0, 0};
    engine::Vec3 up{0, 1, 0};
    engine::Vec3 velocity{0.0f};
    float speed = 0.0f;  // forward, m/s
    float topSpeed = 30.0f;
    float grip = 1.0f;
};

struct OtherTruck {
    engine::Vec3 position{0.0f};
    engine::Vec3 velocity{0.0f};
};

struct DriveInputs {
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool boost = false;
};

struct RouteStep {
    DriveInputs inputs;
    bool respawn = false;  // put the truck at respawnPosition, facing the route, at rest
    engine::Vec3 respawnPosition{0.0f};
    engine::Quat respawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Drives along a WaypointRoute: aims at a point a speed-dependent distance ahead on the
// route, slows down before sharp bends, goes around a slower truck right ahead, and gets
// itself out of trouble: a truck that stops backs up and tries again, and one that makes
// no progress for `respawnAfter` seconds (or lies on its side) is put back at its last
// waypoint facing the route. Waypoints are passed strictly in order.
class RouteFollower {
public:
    float passRadius = 8.0f;  // metres
    // How close to the limit it corners and how late it brakes; 1 is a clean fast driver.
    float skill = 1.0f;
    float respawnAfter = 7.0f;
    // Speed factor of the moment (a small catch-up, 1 for none).
    float pace = 1.0f;
    // Computer drivers: have an off day in the bends or not, and now and then run wide in
    // one, all drawn from `seed` so that a race replays exactly.
    bool racer = false;
    std::uint32_t seed = 1;
    // Told the index of each waypoint passed, in order.
    std::function<void(int)> onPassed;

    RouteStep update(const TruckView& truck, const WaypointRoute& route,
                     const std::vector<OtherTruck>& others, float dt);
    // Picks the route up again from wherever the truck is on the next update.
    void reset();

    int target() const { return target_; }
    int lastPassed() const { return lastPassed_; }
    long passed() const { return passed_; }
    int respawns() const { return respawns_; }
    bool reversing() const { return reverseLeft_ > 0.0f; }
    float nitro() const { return nitro_; }
    // The nitro meter, 0..1: it starts full, drains while fired on a straight, and a pickup
    // fills it (1). While it is not full the driver steers for a pickup on or near its line.
    void setNitro(float amount) { nitro_ = amount; }
    int mistakes() const { return mistakes_; }

private:
    void acquire(const TruckView& truck, const WaypointRoute& route);
    void passWaypoints(const TruckView& truck, const WaypointRoute& route);
    engine::Vec3 aimPoint(const TruckView& truck, const WaypointRoute& route, float ahead) const;
    float safeSpeed(const TruckView& truck, const WaypointRoute& route) const;
    // How far to move the aim sideways to go by a slower truck in the way (0: none).
    float avoidance(const TruckView& truck, const WaypointRoute& route, const std::vector<OtherTruck>& others,
                    float& speedCap);
    int passingSide(const TruckView& truck, const WaypointRoute& route, const std::vector<OtherTruck>& others,
                    const OtherTruck& slower, float side) const;
    const engine::Vec3* pickupAhead(const TruckView& truck, const WaypointRoute& route) const;
    RouteStep respawn(const WaypointRoute& route, const std::vector<OtherTruck>& others);
    float roll();  // 0..1 from the seed
    void onWaypoint(const WaypointRoute& route);

    int target_ = -1;
    int lastPassed_ = -1;
    long passed_ = 0;
    int respawns_ = 0;
    int routeSize_ = 0;
    float slowTime_ = 0.0f;
    float reverseLeft_ = 0.0f;
    float reverseSteer_ = 0.0f;
    float sinceProgress_ = 0.0f;
    float upsideDown_ = 0.0f;
    std::uint32_t rng_ = 0;
    float nitro_ = 1.0f;
    float wide_ = 0.0f;  // seconds left of a bend taken too fast
    // The driver's day, drawn at the start within the route's form range (at most 1 of its
    // cornering, so that no day beats a clean lap at its skill).
    float form_ = 0.0f;
    int passSide_ = 0;  // +1 right, -1 left of the truck being passed; 0 when none
    int mistakes_ = 0;
};

}  // namespace vehicle
