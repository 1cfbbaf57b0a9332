#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "scenes/BodyLean.h"
#include "scenes/ModelFile.h"
#include "scenes/TruckModel.h"
#include "scenes/TruckWheels.h"
#include "support/TestRuntime.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/TruckBody.h"
#include "vehicle/TruckCatalog.h"
#include "vehicle/VehicleController.h"

using engine::Vec3;
using vehicle::TruckShape;

namespace {

// One truck from the game's own model and figures, on flat ground at height 0, drawn by the
// race's components.
class TruckLook : public testing_support::RuntimeTest {
protected:
    vehicle::VehicleController& truck(int index, Vec3 at) {
        std::string error;
        auto trucks = vehicle::loadTrucks(std::string(DUSTLINE_ASSETS) + "/trucks.json", error);
        EXPECT_TRUE(trucks) << error;
        auto model = scenes::loadModel(
            std::string(DUSTLINE_ASSETS) + "/models/truck" + std::to_string(index) + ".glb", error);
        EXPECT_TRUE(model) << error;
        engine::Scene& s = load(
            addScene("Drive", [](engine::Scene& sc) { sc.create("Physics").add<vehicle::PhysicsWorld>(); }));
        auto& o = s.create("Truck");
        o.local.position = at;
        const auto& data = (*trucks)[static_cast<std::size_t>(index)];
        scenes::buildTruckModel(s, o, index, *model, data, scenes::TruckPaint::Own);
        auto& drive = o.add<vehicle::VehicleController>();
        drive.applyTruck(data);
        o.add<scenes::TruckWheels>();
        o.add<scenes::BodyLean>();
        return drive;
    }

    // The drawn wheel of physics wheel `w` (front left, front right, rear left, rear right);
    // the model names its wheels left rear, left front, right rear, right front.
    engine::SceneObject& wheel(const vehicle::VehicleController& t, int w) {
        static const char* names[] = {"Wheel1", "Wheel3", "Wheel0", "Wheel2"};
        return child(t, names[w]);
    }
    engine::SceneObject& child(const vehicle::VehicleController& t, const std::string& name) {
        for (const auto& c : t.object().children())
            if (c->name == name) return *c;
        ADD_FAILURE() << "no " << name;
        return t.object();
    }
    // How far the drawn wheel hangs below its mount on the body.
    float drawnDrop(const vehicle::VehicleController& t, int w) {
        return TruckShape::wheelY - wheel(t, w).local.position.y;
    }
    // Checks that each solid axle the model has runs through the hubs of its two wheels;
    // returns how many it has.
    int expectAxlesOnTheirHubs(const vehicle::VehicleController& t) {
        int axles = 0;
        for (const auto& c : t.object().children()) {
            if (c->name.rfind("Axle", 0) != 0) continue;
            ++axles;
            Vec3 along = c->local.rotation * Vec3(1.0f, 0.0f, 0.0f);
            int first = c->local.position.z > 0.0f ? 0 : 2;
            for (int w = first; w < first + 2; ++w) {
                Vec3 off = wheel(t, w).local.position - c->local.position;
                EXPECT_LT(glm::length(glm::cross(off, along)), 1e-3f) << c->name << " misses wheel " << w;
            }
        }
        return axles;
    }
    // Where the drawn tyre's tread is lowest, above the ground.
    float treadHeight(const vehicle::VehicleController& t, int w) {
        return wheel(t, w).position().y - TruckShape::wheelRadius;
    }
};

// Degrees an object leans, positive rolled onto its right side.
float rollDegrees(const engine::SceneObject& o) { return glm::degrees(std::asin(-o.right().y)); }

}  // namespace

TEST_F(TruckLook, ADroppedTruckHangsItsWheelsInTheAirAndPressesThemUpOnLanding) {
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        auto& t = truck(index, Vec3(0.0f, TruckShape::rideHeight + 2.5f, 0.0f));
        float inAir = 0.0f, pressed = 1.0f;
        bool flew = false, landed = false;
        for (int f = 0; f < 150; ++f) {
            frames(1);
            bool down = t.wheelsOnGround() > 0;
            flew = flew || !down;
            landed = landed || (flew && down);
            for (int w = 0; w < 4; ++w) {
                ASSERT_NEAR(drawnDrop(t, w), t.suspensionLength(w), 1e-4f) << "frame " << f << " wheel " << w;
                if (!down) inAir = std::max(inAir, drawnDrop(t, w));
                if (landed) pressed = std::min(pressed, drawnDrop(t, w));
                // a wheel the ground holds is drawn standing on it, never in it nor above it
                if (t.wheelsOnGround() == 4 && w == 0) expectAxlesOnTheirHubs(t);
                if (t.wheelsOnGround() == 4) {
                    EXPECT_NEAR(treadHeight(t, w), 0.0f, 0.03f) << "frame " << f;
                }
            }
        }
        ASSERT_TRUE(landed);
        // the monster truck and the king show theirs under a high body
        EXPECT_EQ(expectAxlesOnTheirHubs(t), index == 2 || index == 6 ? 2 : 0);
        float settled = drawnDrop(t, 0);
        EXPECT_GT(inAir, settled + 0.05f) << "hangs down in the air";
        EXPECT_LT(pressed, settled - 0.1f) << "pressed up on landing";
    }
}

// Wheels of one size share their plain meshes, so a truck's are drawn in one call.
TEST_F(TruckLook, FromAfarEachWheelIsAPlainOneOfItsSizeWithItsPaintMeasuredFromTheWheel) {
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        auto& t = truck(index, Vec3(0.0f, TruckShape::rideHeight, 0.0f));
        frames(1);
        std::vector<std::pair<float, std::vector<const engine::Mesh*>>> plainOfSize;  // by the wheel's radius
        for (int w = 0; w < 4; ++w) {
            engine::SceneObject& o = wheel(t, w);
            SCOPED_TRACE(o.name);
            std::vector<const engine::MeshRenderer*> near, plain;
            for (const auto& c : o.components())
                if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
                    EXPECT_TRUE(r->range.fromObject);
                    (r->range.from > 0.0f ? plain : near).push_back(r);
                }
            ASSERT_EQ(plain.size(), 2u);
            ASSERT_FALSE(near.empty());
            // which one shows, from beside the wheel and from down the road, wherever it is
            for (Vec3 at : {Vec3(0.0f), Vec3(300.0f, 0.0f, -200.0f)}) {
                t.object().local.position = at + Vec3(0.0f, TruckShape::rideHeight, 0.0f);
                for (auto [away, showsPlain] : {std::pair{5.0f, false}, std::pair{120.0f, true}}) {
                    Vec3 eye = o.position() + Vec3(away, 2.0f, 0.0f);
                    for (const auto* r : near)
                        EXPECT_EQ(r->range.holds(eye, o.position()), !showsPlain) << away;
                    for (const auto* r : plain)
                        EXPECT_EQ(r->range.holds(eye, o.position()), showsPlain) << away;
                }
            }
            // the same size and paint, a fraction of the triangles, every face turned out
            std::size_t nearTriangles = 0, plainTriangles = 0;
            float nearRadius = 0.0f, plainRadius = 0.0f;
            const engine::Material* rim = nullptr;
            for (const auto* r : near) {
                nearTriangles += r->mesh->indices.size() / 3;
                if (r->material ==
                    &runtime.assets().material(scenes::wheelMaterialName(index, scenes::TruckPaint::Own)))
                    rim = r->material;
                for (const auto& v : r->mesh->vertices)
                    nearRadius = std::max(nearRadius, std::hypot(v.position.y, v.position.z));
            }
            for (const auto* r : plain) {
                const engine::Mesh& m = *r->mesh;
                plainTriangles += m.indices.size() / 3;
                for (const auto& v : m.vertices)
                    plainRadius = std::max(plainRadius, std::hypot(v.position.y, v.position.z));
                for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                         c = m.vertices[m.indices[i + 2]].position;
                    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f)
                        << "a face turned into the wheel";
                }
            }
            ASSERT_NE(rim, nullptr);
            EXPECT_TRUE(plain[0]->material == rim || plain[1]->material == rim)
                << "the plain rim is not painted";
            EXPECT_NEAR(plainRadius, nearRadius, 1e-3f);
            EXPECT_LT(plainTriangles * 3, nearTriangles);
            plainOfSize.push_back({nearRadius, {plain[0]->mesh, plain[1]->mesh}});
        }
        for (const auto& [radius, meshes] : plainOfSize)
            for (const auto& [other, otherMeshes] : plainOfSize)
                if (std::abs(radius - other) < 1e-4f) {
                    EXPECT_EQ(meshes, otherMeshes) << "wheels of one size";
                }
    }
}

// Right and left bends mirror each other.
class TruckInABend : public TruckLook, public testing::WithParamInterface<float> {};

TEST_P(TruckInABend, LeansItsBodyToTheOutsideOnItsSpringsAndSteersTheDrawnWheelsAsThePhysics) {
    const float steer = GetParam();
    auto& t = truck(2, Vec3(0.0f));  // the monster truck, whose axles tilt with the springs
    engine::SceneObject& body = child(t, "Body");
    float leaned = 0.0f, physics = 0.0f, springs = 0.0f;
    for (int i = 0; i < 60 * 8; ++i) {
        t.gas = t.speed() < 18.0f ? 1.0f : 0.3f;
        t.steer = i < 60 * 3 ? 0.0f : steer;
        frames(1);
        if (i < 60 * 6) continue;
        leaned = rollDegrees(body);
        physics = rollDegrees(t.object());
        float lengths[4];
        for (int w = 0; w < 4; ++w) {
            lengths[w] = t.suspensionLength(w);
            EXPECT_NEAR(drawnDrop(t, w), lengths[w], 1e-4f) << w;
            EXPECT_NEAR(treadHeight(t, w), 0.0f, 0.03f) << w;
            // the drawn front wheels point where the physics turns them
            float drawnSteer = 0.0f;
            if (w < 2) {
                Vec3 axle = wheel(t, w).local.rotation * Vec3(1.0f, 0.0f, 0.0f);
                drawnSteer = std::atan2(-axle.z, axle.x);
            }
            EXPECT_NEAR(drawnSteer, w < 2 ? t.steerAngle() : 0.0f, 1e-3f) << w;
        }
        springs = scenes::BodyLean::springRoll(lengths);
        expectAxlesOnTheirHubs(t);
        ASSERT_EQ(t.wheelsOnGround(), 4);
    }
    // rolled onto the outside: onto its left side (a negative roll) in a right bend
    float toOutside = steer > 0.0f ? -1.0f : 1.0f;
    EXPECT_GT(toOutside * physics, 0.1f);
    EXPECT_GT(toOutside * leaned, std::max(1.0f, toOutside * physics));
    // the outside wheels ride higher on the body, pressed in by the weight the bend throws there
    for (int axle : {0, 2})
        EXPECT_GT(toOutside * (drawnDrop(t, axle) - drawnDrop(t, axle + 1)), 0.005f) << axle;
    EXPECT_LE(std::fabs(leaned), std::fabs(physics) + scenes::BodyLean::mostDegrees);
    EXPECT_NEAR(leaned - physics, scenes::BodyLean::drawnRoll(springs) - springs, 0.05f);
    EXPECT_GT(t.speed(), 12.0f);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TruckInABend, testing::Values(0.5f, -0.5f));

TEST(BodyLean, DrawsAFewTimesTheSpringsRollUpToAFewDegreesAndNeverLessThanThePhysics) {
    struct Case {
        float springs, drawn;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 2.0f},   {-0.5f, -2.0f},
                          {1.5f, 4.0f}, {-1.5f, -4.0f}, {6.0f, 6.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(scenes::BodyLean::drawnRoll(c.springs), c.drawn) << c.springs;

    // shorter springs on the right: the body sits lower there, rolled onto its right side
    const float lower[] = {0.45f, 0.4f, 0.45f, 0.4f};
    EXPECT_NEAR(scenes::BodyLean::springRoll(lower),
                glm::degrees(std::atan2(0.05f, 2.0f * TruckShape::wheelX)), 1e-4f);
    const float level[] = {0.3f, 0.3f, 0.45f, 0.45f};  // nose down only
    EXPECT_FLOAT_EQ(scenes::BodyLean::springRoll(level), 0.0f);
}
