#include "vehicle/RouteFollower.h"

#include <algorithm>
#include <cmath>

#include "vehicle/WaypointRoute.h"

namespace vehicle {

namespace {

using engine::flat;

engine::Vec3 rightOf(engine::Vec3 dir) { return engine::Vec3(dir.z, 0.0f, -dir.x); }

constexpr float brakeDecel = 5.0f;   // m/s^2 the planner counts on when slowing for a bend
constexpr float minSpeed = 5.0f;     // never plans slower than this
constexpr float fullLock = 0.5f;     // radians off the aim that ask for full steering
constexpr float stuckSpeed = 1.0f;   // m/s
constexpr float stuckTime = 1.5f;    // s below stuckSpeed with the gas on before backing up
constexpr float reverseTime = 1.3f;  // s of backing up
constexpr float passGap = 3.4f;      // centre to centre: two chassis side by side with room

}  // namespace

void RouteFollower::reset() {
    target_ = -1;
    slowTime_ = 0.0f;
    reverseLeft_ = 0.0f;
    sinceProgress_ = 0.0f;
    upsideDown_ = 0.0f;
}

void RouteFollower::acquire(const TruckView& truck, const WaypointRoute& route) {
    routeSize_ = route.size();
    int i = route.nearest(truck.position);
    if (glm::dot(flat(route.at(i) - truck.position), route.direction(i)) < 0.0f) i = route.wrap(i + 1);
    target_ = i;
    lastPassed_ = route.wrap(i - 1);
    sinceProgress_ = 0.0f;
}

void RouteFollower::passWaypoints(const TruckView& truck, const WaypointRoute& route) {
    for (int guard = 0; guard < route.size(); ++guard) {
        engine::Vec3 wp = route.at(target_);
        float dist = glm::length(flat(wp - truck.position));
        bool inside = dist < passRadius;
        // a truck that went wide of the waypoint but is past it along the road has passed it
        bool beyond = glm::dot(flat(truck.position - wp), route.direction(target_)) > 0.0f &&
                      dist < passRadius + 1.5f * route.roadWidth;
        if (!inside && !beyond) break;
        lastPassed_ = target_;
        ++passed_;
        target_ = route.wrap(target_ + 1);
        sinceProgress_ = 0.0f;
        onWaypoint(route);
        if (onPassed) onPassed(lastPassed_);
    }
}

engine::Vec3 RouteFollower::aimPoint(const TruckView& truck, const WaypointRoute& route, float ahead) const {
    engine::Vec3 a = route.lineAt(target_ - 1);
    engine::Vec3 b = route.lineAt(target_);
    engine::Vec3 ab = flat(b - a);
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-6f ? std::clamp(glm::dot(flat(truck.position - a), ab) / len2, 0.0f, 1.0f) : 1.0f;
    engine::Vec3 cur = a + (b - a) * t;
    int next = target_;
    float left = ahead;
    for (int guard = 0; guard <= route.size(); ++guard) {
        engine::Vec3 p = route.lineAt(next);
        float d = glm::length(flat(p - cur));
        if (d >= left) return cur + (p - cur) * (left / d);
        left -= d;
        cur = p;
        next = route.wrap(next + 1);
    }
    return cur;
}

float RouteFollower::safeSpeed(const TruckView& truck, const WaypointRoute& route) const {
    const float s = std::clamp(skill, 0.3f, 1.5f);
    // a driver of fair skill or better dares the truck's full speed; a novice holds back
    float allowed = truck.topSpeed * pace * std::min(1.0f, 0.55f + 0.7f * s);
    // a bend taken too fast: the driver asks more of the tyres than they give, and runs wide
    float lateral = route.drivers.cornering * truck.grip * (0.25f + 0.75f * s) * pace * pace *
                    (wide_ > 0.0f ? 1.45f : 1.0f) * (racer ? form_ : 1.0f);
    float decel = brakeDecel * (0.5f + 0.5f * s);
    auto limit = [&](int j, float dist) {
        float k = route.lineBend(j);
        if (k < 1e-4f) return;
        float corner = std::sqrt(lateral / k);
        allowed = std::min(allowed, std::sqrt(corner * corner + 2.0f * decel * dist));
    };
    limit(target_ - 1, 0.0f);
    float dist = glm::length(flat(route.lineAt(target_) - truck.position));
    for (int k = 0; k < route.size() && dist < 160.0f; ++k) {
        int j = target_ + k;
        limit(j, dist);
        dist += glm::length(flat(route.lineAt(j + 1) - route.lineAt(j)));
    }
    return std::max(allowed, minSpeed);
}

float RouteFollower::roll() {
    if (rng_ == 0) rng_ = seed * 2654435761u + 1u;
    // xorshift: the same numbers on every machine and build
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void RouteFollower::onWaypoint(const WaypointRoute& route) {
    if (!racer) return;
    // a bend coming up: the less skilled, the likelier it is taken too fast
    bool bendAhead = route.lineBend(target_ + 1) > 1.0f / 70.0f;
    float chance = std::clamp(0.12f * (1.3f - skill), 0.0f, 0.2f);
    if (bendAhead && wide_ <= 0.0f && roll() < chance) {
        wide_ = 2.5f;
        ++mistakes_;
    }
}

// Which way to go by a slower truck: +1 right, -1 left. Alongside, only away from it;
// otherwise the side it leaves room on; where both have room, the side already taken (so
// the driver does not weave), else the inside of the bend ahead, else the wider side.
int RouteFollower::passingSide(const TruckView& truck, const WaypointRoute& route,
                               const std::vector<OtherTruck>& others, const OtherTruck& slower,
                               float side) const {
    const int away = side > 0.0f ? -1 : 1;
    if (glm::dot(flat(slower.position - truck.position), truck.forward) < 6.0f) return away;
    const engine::Vec3 across = rightOf(route.direction(target_));
    const engine::Vec3 centre = route.at(target_);
    const float half = 0.5f * route.roadWidth;
    const float at = glm::dot(flat(slower.position - centre), across);
    bool open[2] = {true, true};  // left, right
    for (int k = 0; k < 2; ++k) {
        float dir = k == 0 ? -1.0f : 1.0f;
        float lane = at + dir * passGap;
        // a truck's width between the passing lane and the edge, and nobody else in it
        if (std::fabs(lane) > half - 1.3f) open[k] = false;
        for (const OtherTruck& o : others) {
            if (&o == &slower) continue;
            engine::Vec3 rel = flat(o.position - slower.position);
            if (std::fabs(glm::dot(rel, route.direction(target_))) < 8.0f &&
                std::fabs(glm::dot(rel, across) - dir * passGap) < 2.5f)
                open[k] = false;
        }
    }
    if (open[0] != open[1]) return open[0] ? -1 : 1;
    if (passSide_ != 0) return passSide_;
    float toRight = glm::dot(route.direction(target_ + 4), across);
    if (std::fabs(toRight) > 0.08f) return toRight > 0.0f ? 1 : -1;
    return at > 0.0f ? -1 : 1;  // the wider side
}

float RouteFollower::avoidance(const TruckView& truck, const WaypointRoute& route,
                               const std::vector<OtherTruck>& others, float& speedCap) {
    const float lookAhead = std::max(22.0f, 2.0f * truck.speed);
    float nearest = lookAhead;
    const OtherTruck* slower = nullptr;
    float slowerSide = 0.0f;
    for (const OtherTruck& o : others) {
        engine::Vec3 rel = flat(o.position - truck.position);
        float ahead = glm::dot(rel, truck.forward);
        float side = glm::dot(rel, truck.right);
        // alongside counts too: steering back to the line there would cut into it
        if (ahead <= -5.5f || ahead >= nearest || std::fabs(side) >= passGap) continue;
        float closing = truck.speed - glm::dot(o.velocity, truck.forward);
        if (ahead > 3.0f && closing < -0.5f) continue;
        nearest = std::max(ahead, 0.0f);
        slower = &o;
        slowerSide = side;
        // slow enough to stop behind it, should going around it not work out
        if (ahead > 0.0f && closing > 0.0f) {
            float room = std::max(ahead - 6.0f, 0.0f);
            float follow = glm::dot(o.velocity, truck.forward) + std::sqrt(2.0f * 4.0f * room);
            speedCap = std::min(speedCap, std::max(follow, 3.0f));
        }
    }
    if (!slower) {
        passSide_ = 0;
        return 0.0f;
    }
    passSide_ = passingSide(truck, route, others, *slower, slowerSide);
    float ramp = std::clamp((lookAhead - nearest) / (0.4f * lookAhead), 0.0f, 1.0f);
    return 5.0f * static_cast<float>(passSide_) * ramp;
}

// A pickup a little ahead and no further off the way the truck is going than a lane.
const engine::Vec3* RouteFollower::pickupAhead(const TruckView& truck, const WaypointRoute& route) const {
    const float reach = std::max(30.0f, 2.0f * truck.speed);
    for (const engine::Vec3& p : route.pickups) {
        engine::Vec3 rel = flat(p - truck.position);
        float ahead = glm::dot(rel, truck.forward);
        float side = std::fabs(glm::dot(rel, truck.right));
        if (ahead > 3.0f && ahead < reach && side < std::min(6.0f, 0.3f * ahead)) return &p;
    }
    return nullptr;
}

RouteStep RouteFollower::respawn(const WaypointRoute& route, const std::vector<OtherTruck>& others) {
    RouteStep step;
    step.respawn = true;
    auto free = [&](engine::Vec3 p) {
        for (const OtherTruck& o : others)
            if (glm::length(flat(o.position - p)) < 5.0f) return false;
        return true;
    };
    // The last waypoint passed, or one further back when another truck stands there. The
    // target stays where it was, so passes go on in order from the truck's last one.
    int base = lastPassed_ >= 0 ? lastPassed_ : route.wrap(target_ - 1);
    bool found = false;
    for (int back = 0; back < 4 && !found; ++back) {
        int i = route.wrap(base - back);
        engine::Vec3 dir = flat(route.at(i + 1) - route.at(i));
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : route.direction(i);
        for (float side : {0.0f, 3.5f, -3.5f}) {
            engine::Vec3 p = route.at(i) + rightOf(dir) * side;
            if (!free(p)) continue;
            step.respawnPosition = p;
            step.respawnRotation = engine::lookRotation(dir);
            found = true;
            break;
        }
    }
    if (!found) {  // crowded everywhere: the last waypoint it is
        step.respawnPosition = route.at(base);
        step.respawnRotation = engine::lookRotation(route.direction(base));
    }
    ++respawns_;
    slowTime_ = reverseLeft_ = sinceProgress_ = upsideDown_ = 0.0f;
    return step;
}

RouteStep RouteFollower::update(const TruckView& truck, const WaypointRoute& route,
                                const std::vector<OtherTruck>& others, float dt) {
    RouteStep step;
    if (route.size() < 3) {
        step.inputs.brake = 0.0f;
        return step;
    }
    if (racer && form_ == 0.0f)
        form_ = route.drivers.formWorst + (route.drivers.formBest - route.drivers.formWorst) * roll();
    if (target_ < 0 || routeSize_ != route.size()) acquire(truck, route);
    passWaypoints(truck, route);

    sinceProgress_ += dt;
    upsideDown_ = truck.up.y < 0.3f ? upsideDown_ + dt : 0.0f;
    if (sinceProgress_ > respawnAfter || upsideDown_ > 2.5f) return respawn(route, others);

    float speed = truck.speed;
    float ahead = std::clamp(5.0f + 0.45f * std::fabs(speed), 7.0f, 25.0f);
    engine::Vec3 aim = aimPoint(truck, route, ahead);
    float speedCap = safeSpeed(truck, route);
    float shift = avoidance(truck, route, others, speedCap);
    if (shift != 0.0f) {
        engine::Vec3 dir = flat(aim - truck.position);
        if (glm::length(dir) > 1e-4f) aim += rightOf(glm::normalize(dir)) * shift;
    } else if (nitro_ < 0.99f) {
        if (const engine::Vec3* pickup = pickupAhead(truck, route)) aim = *pickup;
    }
    engine::Vec3 to = flat(aim - truck.position);
    float angle = std::atan2(glm::dot(to, truck.right), glm::dot(to, truck.forward));

    if (reverseLeft_ > 0.0f) {
        reverseLeft_ -= dt;
        step.inputs.brake = 1.0f;
        step.inputs.steer = reverseSteer_;
        return step;
    }

    step.inputs.steer = std::clamp(angle / fullLock, -1.0f, 1.0f);
    // far off the aim: take the turn slowly instead of sliding wide
    if (std::fabs(angle) > 1.0f) speedCap = std::min(speedCap, 8.0f);
    wide_ = std::max(0.0f, wide_ - dt);
    // nitro on a clear straight, where nothing ahead asks it to slow down
    if (nitro_ > 0.01f && std::fabs(angle) < 0.12f && speed > 0.6f * truck.topSpeed &&
        speedCap >= truck.topSpeed * pace * 0.99f && shift == 0.0f) {
        step.inputs.boost = true;
        nitro_ -= 0.9f * dt;
        speedCap *= 1.3f;
    }
    if (speed > speedCap + 1.5f) {
        step.inputs.brake = std::clamp((speed - speedCap) / 5.0f, 0.25f, 1.0f);
    } else if (speed < speedCap - 0.5f) {
        step.inputs.gas = 1.0f;
    } else {
        step.inputs.gas = 0.35f;
    }

    if (step.inputs.gas > 0.0f && std::fabs(speed) < stuckSpeed)
        slowTime_ += dt;
    else
        slowTime_ = std::max(0.0f, slowTime_ - dt);
    if (slowTime_ > stuckTime) {
        slowTime_ = 0.0f;
        reverseLeft_ = reverseTime;
        // backing up with the wheels turned the other way swings the nose toward the aim
        reverseSteer_ = angle > 0.0f ? -1.0f : 1.0f;
    }
    return step;
}

}  // namespace vehicle
