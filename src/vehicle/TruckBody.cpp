#include "vehicle/TruckBody.h"

#include <algorithm>
#include <cmath>

#include "vehicle/BulletMath.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/Terrain.h"

namespace vehicle {

namespace {

// Wheel rays look for the ground only: never the truck's own chassis, another truck or a
// barrier.
struct GroundRaycaster : btVehicleRaycaster {
    explicit GroundRaycaster(const Ground& g) : ground(g) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        if (ground.terrain) {
            float fraction = 0.0f;
            engine::Vec3 hit, normal;
            if (!ground.terrain->raycast(toVec(from), toVec(to), fraction, hit, normal)) return nullptr;
            result.m_hitPointInWorld = toBt(hit);
            result.m_hitNormalInWorld = toBt(normal);
            result.m_distFraction = fraction;
            return ground.body;
        }
        btScalar drop = from.y() - to.y();
        if (drop <= 0 || from.y() < ground.planeY || to.y() > ground.planeY) return nullptr;
        btScalar f = (from.y() - ground.planeY) / drop;
        result.m_hitPointInWorld = from.lerp(to, f);
        result.m_hitNormalInWorld = btVector3(0, 1, 0);
        result.m_distFraction = f;
        return ground.body;
    }
    const Ground& ground;
};

// Side grip left at a slip angle: full up to the peak, falling to the sliding share beyond.
float slideShare(const Tyres& tyres, float slipAngle) {
    float t = (slipAngle - tyres.peakSlip) / (tyres.slideSlip - tyres.peakSlip);
    return 1.0f - (1.0f - tyres.slideGrip) * std::clamp(t, 0.0f, 1.0f);
}

// btRaycastVehicle with our own tyres. Each wheel has one friction budget (its load times
// its grip) that drive, brake and side force share: full gas leaves the rear tyres less to
// hold the tail with, a wheel that spins or locks keeps only a sliding share, and a tyre
// that slides far past its peak grips less than one at the peak. So the tail can step out
// under power, and steering against the slide brings the slip angle back where the tyres
// grip again.
class TruckVehicle : public btRaycastVehicle {
public:
    TruckVehicle(const btVehicleTuning& tuning, btRigidBody* body, btVehicleRaycaster* raycaster,
                 const Tyres& tyres)
        : btRaycastVehicle(tuning, body, raycaster), tyres_(tyres) {}

    void updateFriction(btScalar dt) override {
        btRigidBody& body = *getRigidBody();
        const int count = getNumWheels();
        int onGround = 0;
        for (int i = 0; i < count; ++i)
            if (getWheelInfo(i).m_raycastInfo.m_groundObject) ++onGround;
        const btVector3 up = body.getCenterOfMassTransform().getBasis().getColumn(getUpAxis());
        int pushed = 0;
        for (int i = 0; i < std::min(count, 4); ++i) {
            btWheelInfo& w = getWheelInfo(i);
            w.m_skidInfo = 1.0f;
            if (!w.m_raycastInfo.m_groundObject) continue;
            const btVector3& n = w.m_raycastInfo.m_contactNormalWS;
            const btVector3& at = w.m_raycastInfo.m_contactPointWS;
            btVector3 axle = -getWheelTransformWS(i).getBasis().getColumn(getRightAxis());
            axle -= n * axle.dot(n);
            if (axle.length2() < 1e-6f) continue;
            axle.normalize();
            btVector3 fwd = n.cross(axle).normalized();
            btVector3 rel = at - body.getCenterOfMassPosition();
            btVector3 vel = body.getVelocityInLocalPoint(rel);
            float vLong = vel.dot(fwd);
            float vSide = vel.dot(axle);

            // what the tyre would give with grip to spare
            float wantLong = w.m_engineForce * dt;
            if (w.m_engineForce == 0.0f && w.m_brake > 0.0f) {
                float stop = -vLong / body.computeImpulseDenominator(at, fwd) / static_cast<float>(onGround);
                wantLong = std::clamp(stop, -w.m_brake, w.m_brake);
            }
            float wantSide = -Tyres::sideDamping * vSide / body.computeImpulseDenominator(at, axle);

            float budget = std::max(w.m_wheelsSuspensionForce, 0.0f) * w.m_frictionSlip * dt;
            float slip = std::atan2(std::fabs(vSide), std::max(std::fabs(vLong), Tyres::slowSpeed));
            budget *= slideShare(tyres_, slip);
            // Drive and side force share the budget; past it the tyre slides and both shrink,
            // so a sliding truck pushes against its slide instead of along its nose. For the
            // side force the drive counts several times over: on loose dirt a driven wheel
            // digs and spins long before a rolling one lets go sideways, so the tail steps
            // out under power.
            float bite = w.m_engineForce != 0.0f ? tyres_.driveBite : 1.0f;
            auto share = [budget](float wanted) { return wanted > budget ? budget / wanted : 1.0f; };
            float along = wantLong * share(std::hypot(wantLong, wantSide));
            float side = wantSide * share(std::hypot(wantLong * bite, wantSide));
            float wanted = std::hypot(wantLong, wantSide);
            w.m_skidInfo = wanted > 1e-6f ? std::hypot(along, side) / wanted : 1.0f;

            // the side force acts low on the body by the wheel's roll share, measured along
            // the body's own up so that it holds on a banked bend too
            btVector3 sideAt = rel - up * (up.dot(rel) * (1.0f - w.m_rollInfluence));
            pushes[pushed++] = {fwd * along, rel, axle * side, sideAt};
        }
        // every wheel measured the body before any of them pushed it: no wheel goes first
        for (int k = 0; k < pushed; ++k) {
            body.applyImpulse(pushes[k].along, pushes[k].alongAt);
            body.applyImpulse(pushes[k].side, pushes[k].sideAt);
        }
    }

private:
    struct Push {
        btVector3 along, alongAt, side, sideAt;
    };
    Push pushes[4];
    Tyres tyres_;
};

}  // namespace

struct TruckBody::Parts {
    btBoxShape box{btVector3(TruckShape::halfWidth, TruckShape::halfHeight, TruckShape::halfLength)};
    btCompoundShape compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<GroundRaycaster> raycaster;
    std::unique_ptr<TruckVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    Tyres tyres;
};

TruckBody::TruckBody(btDiscreteDynamicsWorld& world, const Ground& ground, engine::Vec3 position,
                     engine::Quat rotation, float mass, const Suspension& suspension, const Tyres& tyres)
    : parts_(std::make_unique<Parts>()), world_(&world), mass_(mass) {
    Parts& p = *parts_;
    p.tyres = tyres;
    btTransform lift;
    lift.setIdentity();
    lift.setOrigin(btVector3(0, TruckShape::boxLift, 0));
    p.compound.addChildShape(lift, &p.box);

    btVector3 inertia(0, 0, 0);
    p.compound.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &p.compound, inertia);
    info.m_startWorldTransform = btTransform(toBt(rotation), toBt(position));
    info.m_friction = 0.3f;
    info.m_restitution = 0.1f;
    info.m_linearDamping = 0.02f;
    info.m_angularDamping = 0.3f;
    p.body = std::make_unique<btRigidBody>(info);
    // A sleeping chassis never wakes again when the countdown releases it.
    p.body->setActivationState(DISABLE_DEACTIVATION);

    p.tuning.m_suspensionStiffness = suspension.stiffness;
    p.tuning.m_suspensionCompression = suspension.bump;
    p.tuning.m_suspensionDamping = suspension.rebound;
    p.tuning.m_maxSuspensionTravelCm = 40.0f;
    p.tuning.m_frictionSlip = Tyres::roadGrip;
    // The default 6000 N silently bottoms out a heavy truck; a fixed figure would still
    // let a heavier truck than the starting one land on its bump stops.
    p.tuning.m_maxSuspensionForce = TruckShape::springForcePerKg * mass;

    p.raycaster = std::make_unique<GroundRaycaster>(ground);
    p.vehicle = std::make_unique<TruckVehicle>(p.tuning, p.body.get(), p.raycaster.get(), tyres);
    p.vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2;
        float x = (i % 2 == 0) ? -TruckShape::wheelX : TruckShape::wheelX;
        float z = front ? TruckShape::wheelZ : -TruckShape::wheelZ;
        btWheelInfo& w =
            p.vehicle->addWheel(btVector3(x, TruckShape::wheelY, z), down, axle, TruckShape::restLength,
                                TruckShape::wheelRadius, p.tuning, front);
        w.m_suspensionStiffness = p.tuning.m_suspensionStiffness;
        w.m_wheelsDampingCompression = p.tuning.m_suspensionCompression;
        w.m_wheelsDampingRelaxation = p.tuning.m_suspensionDamping;
        w.m_frictionSlip = p.tuning.m_frictionSlip;
        // 1.0 rolls trucks over in ordinary bends.
        w.m_rollInfluence = suspension.roll;
    }
    p.vehicle->resetSuspension();
    setInWorld(true);
}

TruckBody::~TruckBody() { setInWorld(false); }

void TruckBody::setInWorld(bool on) {
    if (on == inWorld_) return;
    inWorld_ = on;
    if (on) {
        world_->addRigidBody(parts_->body.get(), group::truck, group::ground | group::barrier | group::truck);
        world_->addAction(parts_->vehicle.get());
    } else {
        world_->removeAction(parts_->vehicle.get());
        world_->removeRigidBody(parts_->body.get());
    }
}

void TruckBody::command(const WheelCommand& c) {
    btRaycastVehicle& v = *parts_->vehicle;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        float share = i < 2 ? 1.0f - parts_->tyres.rearDrive : parts_->tyres.rearDrive;
        v.applyEngineForce(0.5f * share * c.engineForce, i);
        v.setBrake(c.brakeImpulse, i);
        v.setSteeringValue(i < 2 ? c.steerRadians : 0.0f, i);
        v.getWheelInfo(i).m_frictionSlip = c.frictionSlip;
    }
}

void TruckBody::setMass(float mass) {
    if (mass == mass_ || mass <= 0.0f) return;
    mass_ = mass;
    for (int i = 0; i < parts_->vehicle->getNumWheels(); ++i)
        parts_->vehicle->getWheelInfo(i).m_maxSuspensionForce = TruckShape::springForcePerKg * mass;
    btVector3 inertia(0, 0, 0);
    parts_->compound.calculateLocalInertia(mass, inertia);
    parts_->body->setMassProps(mass, inertia);
    parts_->body->updateInertiaTensor();
}

void TruckBody::teleport(engine::Vec3 position, engine::Quat rotation, bool keepVelocity) {
    btRigidBody& b = *parts_->body;
    b.setWorldTransform(btTransform(toBt(rotation), toBt(position)));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.clearForces();
    if (!keepVelocity) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    }
    parts_->vehicle->resetSuspension();
    for (int i = 0; i < parts_->vehicle->getNumWheels(); ++i) parts_->vehicle->updateWheelTransform(i, false);
    // the broadphase must see the new place before the next step's contacts
    if (inWorld_) world_->updateSingleAabb(&b);
}

void TruckBody::stopHorizontal() {
    btRigidBody& b = *parts_->body;
    btVector3 v = b.getLinearVelocity();
    b.setLinearVelocity(btVector3(0, v.y(), 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
}

engine::Vec3 TruckBody::position() const { return toVec(parts_->body->getWorldTransform().getOrigin()); }
engine::Quat TruckBody::rotation() const { return toQuat(parts_->body->getWorldTransform().getRotation()); }
engine::Vec3 TruckBody::velocity() const { return toVec(parts_->body->getLinearVelocity()); }
void TruckBody::setVelocity(engine::Vec3 v) { parts_->body->setLinearVelocity(toBt(v)); }
engine::Vec3 TruckBody::angularVelocity() const { return toVec(parts_->body->getAngularVelocity()); }

float TruckBody::forwardSpeed() const {
    return parts_->body->getLinearVelocity().dot(parts_->vehicle->getForwardVector());
}

int TruckBody::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < parts_->vehicle->getNumWheels(); ++i)
        if (parts_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

void TruckBody::push(engine::Vec3 force) { parts_->body->applyCentralForce(toBt(force)); }

engine::Vec3 TruckBody::barrierContact() const {
    btVector3 sum(0, 0, 0);
    const btRigidBody* self = parts_->body.get();
    btDispatcher* d = world_->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a != self && b != self) continue;
        const btCollisionObject* other = a == self ? b : a;
        if (!other->getBroadphaseHandle() ||
            other->getBroadphaseHandle()->m_collisionFilterGroup != group::barrier)
            continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0.02f) continue;
            // the normal points from body1 to body0
            sum += a == self ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        }
    }
    engine::Vec3 n = toVec(sum);
    n.y = 0.0f;
    float len = glm::length(n);
    return len > 1e-4f ? n / len : engine::Vec3(0.0f);
}

engine::Vec3 TruckBody::wheelContact(int wheel) const {
    const btWheelInfo& w = parts_->vehicle->getWheelInfo(wheel);
    return toVec(w.m_raycastInfo.m_isInContact ? w.m_raycastInfo.m_contactPointWS
                                               : w.m_raycastInfo.m_hardPointWS);
}

float TruckBody::wheelSlip(int wheel) const {
    const btWheelInfo& w = parts_->vehicle->getWheelInfo(wheel);
    if (!w.m_raycastInfo.m_isInContact) return 0.0f;
    return std::clamp(1.0f - static_cast<float>(w.m_skidInfo), 0.0f, 1.0f);
}

float TruckBody::wheelCompression(int wheel) const {
    const btWheelInfo& w = parts_->vehicle->getWheelInfo(wheel);
    if (!w.m_raycastInfo.m_isInContact) return 0.0f;
    float travel = w.m_maxSuspensionTravelCm * 0.01f;
    float pressed = w.m_suspensionRestLength1 - w.m_raycastInfo.m_suspensionLength;
    // the spring works from rest minus the travel to rest plus the travel
    return std::clamp(0.5f + 0.5f * pressed / travel, 0.0f, 1.0f);
}

float TruckBody::suspensionLength(int wheel) const {
    return parts_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_suspensionLength;
}

}  // namespace vehicle
