/*
 * Tests a component that carries its object in a circle around a point taken from its target.
 * start() puts the target at (2, 0, 3) and the object 10 units away and 5 higher; the tests then
 * advance time and measure angle, radius and height.
 */
#include "OrbitAngles.h"
#include "engine/Render.h"
#include "frontend/rotate.h"
#include "support/TestRuntime.h"

namespace {

using engine::Vec3;
using frontend_tests::bearing;
using frontend_tests::turnBetween;

class RotateTest : public testing_support::RuntimeTest {
protected:
    void start(float speedMod) {
        load(addScene("Menu", [this, speedMod](engine::Scene& s) {
            target = &s.create("Centre");
            target->local.position = Vec3(2.0f, 0.0f, 3.0f);
            auto& o = s.create("Scenery");
            o.local.position = Vec3(2.0f, 5.0f, -7.0f);
            spinner = &o.add<frontend::rotate>();
            spinner->target = target;
            spinner->speedMod = speedMod;
        }));
    }
    engine::SceneObject& self() { return spinner->object(); }

    frontend::rotate* spinner = nullptr;
    engine::SceneObject* target = nullptr;
};

TEST_F(RotateTest, CirclesTheStartingPlaceOfItsTargetFacingItFromItsOwnHeight) {
    struct Case {
        float speedMod;
        float dt;
        float degreesIn2s;
    };
    // The rate is 8 degrees a second times speedMod: 1.5 gives 12 a second, 24 in two. The 25 Hz
    // case must match the 60 Hz one, so turning follows time, not the frame count.
    for (Case c :
         {Case{1.5f, 1.0f / 60.0f, 24.0f}, Case{1.5f, 1.0f / 25.0f, 24.0f}, Case{0.5f, 1.0f / 60.0f, 8.0f}}) {
        SCOPED_TRACE(c.speedMod);
        start(c.speedMod);
        frames(1, c.dt);
        EXPECT_EQ(spinner->point, Vec3(2.0f, 0.0f, 3.0f));
        Vec3 startPos = self().position();
        seconds(2.0f, c.dt);
        float turned =
            turnBetween(bearing(startPos, spinner->point), bearing(self().position(), spinner->point));
        EXPECT_NEAR(std::abs(turned), c.degreesIn2s, 0.3f);
        EXPECT_NEAR(self().position().y, 5.0f, 1e-4f);
        // turns about the vertical only
        EXPECT_NEAR(self().forward().y, 0.0f, 1e-5f);
    }
}

TEST_F(RotateTest, KeepsCirclingTheStartingPlaceWhenTheTargetMoves) {
    start(1.5f);
    frames(1);
    // Moved after the first frame has fixed the point, so radius and centre must stay unchanged.
    target->setPosition(Vec3(50.0f, 0.0f, 50.0f));
    float radius = glm::distance(self().position(), spinner->point);
    seconds(1.0f);
    EXPECT_NEAR(glm::distance(self().position(), spinner->point), radius, 1e-3f);
    EXPECT_EQ(spinner->point, Vec3(2.0f, 0.0f, 3.0f));
}

}  // namespace
