/*
 * Moves a box-shaped car through a trigger gate and checks which enter, stay and leave events
 * reach the objects on both sides. The fixture builds the scene; tests then place objects directly
 * and run frames, and the probes on the objects keep the events as a list and as counts. Contacts
 * are worked out per fixed step, so the expected counts follow from the number of steps run. Other
 * cases end an overlap by switching off or destroying one side, or test turned, scaled and
 * parented boxes.
 */
#include <string>
#include <vector>

#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Probe;

namespace {

using Events = std::vector<std::string>;

// A static trigger gate of 2 m at the origin and a moving 1 m car that the test drives,
// one fixed step per frame.
class Triggers : public EngineTest {
protected:
    // The pointers filled in here are borrowed from the scene and hold only while the objects
    // live, so a test that destroys the car must not use car, carBox or carProbe afterwards. The
    // car starts at x = -5, well short of the gate's side at x = -1.
    void SetUp() override {
        load(addScene("Track", [&](engine::Scene& s) {
            gate = &object(s, "Gate");
            gateBox = &gate->add<engine::BoxCollider>();
            gateBox->isTrigger = true;
            gateBox->size = engine::Vec3(2.0f);
            gateProbe = &probe(*gate);
            car = &object(s, "Car");
            carBox = &car->add<engine::BoxCollider>();
            carBox->movable = true;
            carProbe = &probe(*car);
            car->local.position = engine::Vec3(-5, 0, 0);
        }));
    }
    // Puts the car at x at once, without passing the points between, then runs the given number of
    // one-step frames. With steps = 0 the car is moved but no step has seen it yet. The 2 m gate
    // and the 1 m car overlap while x is within 1 + 0.5 = 1.5 of the origin.
    void driveTo(float x, int steps = 1) {
        car->local.position.x = x;
        for (int i = 0; i < steps; ++i) runtime.frame(engine::Time::fixedDelta);
    }
    engine::BoxCollider& addBox(const std::string& name, engine::Vec3 at, engine::Vec3 size, bool trigger,
                                bool movable) {
        engine::SceneObject& o = runtime.activeScene().create(name);
        o.local.position = at;
        auto& b = o.add<engine::BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        b.movable = movable;
        probe(o);
        return b;
    }

    engine::SceneObject* gate = nullptr;
    engine::SceneObject* car = nullptr;
    engine::BoxCollider* gateBox = nullptr;
    engine::BoxCollider* carBox = nullptr;
    Probe* gateProbe = nullptr;
    Probe* carProbe = nullptr;
};

TEST_F(Triggers, EnterOnceStayEachStepLeaveOnExitAndBothObjectsAreTold) {
    driveTo(-5.0f, 3);
    EXPECT_TRUE(carProbe->touched.empty());
    // At 1.4 m the boxes still overlap by 0.1 m, so this step gives the enter. The three steps at
    // 0 and the one at 1.4 give the four stays, and of the three steps at 5 just the first gives a
    // leave.
    driveTo(-1.4f);
    driveTo(0.0f, 3);
    driveTo(1.4f);
    driveTo(5.0f, 3);
    EXPECT_EQ((Events{"enter:Gate", "stay:Gate", "stay:Gate", "stay:Gate", "stay:Gate", "leave:Gate"}),
              carProbe->touched);
    EXPECT_EQ((Events{"enter:Car", "stay:Car", "stay:Car", "stay:Car", "stay:Car", "leave:Car"}),
              gateProbe->touched);
}

TEST_F(Triggers, StayComesOncePerFixedStepAndNotAtAllWhilePaused) {
    // Zero steps put the car in the gate without running a frame, so the enter falls into the long
    // frame below: five steps make one enter and four stays.
    driveTo(0.0f, 0);
    runtime.frame(0.1f);  // five fixed steps
    EXPECT_EQ(carProbe->enters, 1);
    EXPECT_EQ(carProbe->stays, 4);
    runtime.time().timeScale = 0.0f;
    frames(10);
    EXPECT_EQ(carProbe->stays, 4);
    EXPECT_EQ(carProbe->leaves, 0);
}

struct EndCase {
    const char* name;
    void (*end)(Triggers&, engine::Runtime&, engine::SceneObject& car, engine::BoxCollider& carBox,
                engine::BoxCollider& gateBox);
    // Undoes end. It is null where that cannot be done, as for a destroyed object, and the test
    // then takes its other branch.
    void (*restore)(engine::SceneObject& car, engine::BoxCollider& carBox, engine::BoxCollider& gateBox);
};

class TriggerEnd : public Triggers, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnd, AGoneColliderEndsItsOverlapWithoutAnExit) {
    const EndCase c = GetParam();
    driveTo(0.0f, 2);
    ASSERT_EQ(gateProbe->enters, 1);
    // The car may be gone after this call, so the checks common to the cases read the gate's probe
    // alone.
    c.end(*this, runtime, *car, *carBox, *gateBox);
    frames(3, engine::Time::fixedDelta);  // the car stays in the gate, if it is still there
    EXPECT_EQ(gateProbe->leaves, 0) << c.name;
    EXPECT_EQ(gateProbe->stays, 1) << c.name;
    if (c.restore) {
        c.restore(*car, *carBox, *gateBox);
        // The pair must have been forgotten when the collider went. Had it been kept, this step
        // would give a second stay instead of a second enter.
        driveTo(0.0f, 1);
        EXPECT_EQ(gateProbe->enters, 2) << c.name << ": back again is a new entry";
        driveTo(5.0f, 1);
        EXPECT_EQ(gateProbe->leaves, 1) << c.name;
        EXPECT_EQ(carProbe->leaves, 1) << c.name;
    } else {
        EXPECT_EQ(gateProbe->touched.back(), "stay:Car");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEnd,
    ::testing::Values(EndCase{"disabled collider",
                              [](Triggers&, engine::Runtime&, engine::SceneObject&, engine::BoxCollider& b,
                                 engine::BoxCollider&) { b.setEnabled(false); },
                              [](engine::SceneObject&, engine::BoxCollider& b, engine::BoxCollider&) {
                                  b.setEnabled(true);
                              }},
                      EndCase{"disabled gate",
                              [](Triggers&, engine::Runtime&, engine::SceneObject&, engine::BoxCollider&,
                                 engine::BoxCollider& g) { g.setEnabled(false); },
                              [](engine::SceneObject&, engine::BoxCollider&, engine::BoxCollider& g) {
                                  g.setEnabled(true);
                              }},
                      EndCase{"deactivated object",
                              [](Triggers&, engine::Runtime&, engine::SceneObject& o, engine::BoxCollider&,
                                 engine::BoxCollider&) { o.setActive(false); },
                              [](engine::SceneObject& o, engine::BoxCollider&, engine::BoxCollider&) {
                                  o.setActive(true);
                              }},
                      EndCase{"destroyed object",
                              [](Triggers&, engine::Runtime& rt, engine::SceneObject& o, engine::BoxCollider&,
                                 engine::BoxCollider&) { rt.destroy(o); },
                              nullptr}),
    [](const auto& tp) {
        // GoogleTest allows just letters, digits and underscores in these names, so "disabled
        // gate" becomes disabled_gate.
        std::string n = tp.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Triggers, PairsThatCannotMeetAreSkipped) {
    struct Case {
        bool trigger1, movable1, trigger2, movable2;
        bool events;
    };
    const Case cases[] = {
        {true, false, true, false, false},   // static trigger, static trigger
        {true, false, false, false, false},  // static trigger, static wall
        {false, true, false, true, false},   // two solid movers: physics, not triggers
        {true, true, false, true, true},     // a moving trigger on a mover
        {false, false, true, true, true},    // a moving trigger through a static wall
    };
    int i = 0;
    for (const Case& c : cases) {
        // Boxes of earlier cases remain, so each pair gets its own place, 10 m from the last and
        // far from the gate. i goes up here: the first pair stands at z = 100 and is named A1 and
        // B1. Shifted by 0.3 m, the 1 m boxes overlap by 0.7 m, so silence comes from the kind of
        // pair and not from distance.
        engine::Vec3 at(0, 0, 100.0f + 10.0f * static_cast<float>(i++));
        auto& a = addBox("A" + std::to_string(i), at, engine::Vec3(1), c.trigger1, c.movable1);
        auto& b = addBox("B" + std::to_string(i), at + engine::Vec3(0.3f, 0, 0), engine::Vec3(1), c.trigger2,
                         c.movable2);
        frames(2, engine::Time::fixedDelta);
        EXPECT_EQ(a.get<Probe>()->enters, c.events ? 1 : 0) << "case " << i;
        EXPECT_EQ(b.get<Probe>()->enters, c.events ? 1 : 0) << "case " << i;
        EXPECT_EQ(a.get<Probe>()->stays, c.events ? 1 : 0) << "case " << i;
    }
}

TEST_F(Triggers, BoxesAreOrientedNotAxisAligned) {
    // A thin wall 10 m long turned 45 degrees: its axis-aligned bounds cover a 7 m square,
    // but only the diagonal holds the wall.
    engine::SceneObject& wall = runtime.activeScene().create("Wall");
    // The turn lays the wall along the line x = -z. OnWall's centre is 3.54 m along it, within the
    // half length of 5 m. OffWall's is 3.54 m away across it, yet inside the bounds, which reach
    // 5.1 * 0.707 = 3.6 m on x and z.
    wall.local.rotation = engine::yawRotation(45.0f);
    auto& wb = wall.add<engine::BoxCollider>();
    wb.isTrigger = true;
    wb.size = engine::Vec3(10.0f, 2.0f, 0.2f);
    Probe& wallProbe = probe(wall);
    auto& offWall = addBox("OffWall", engine::Vec3(2.5f, 0, 2.5f), engine::Vec3(0.5f), false, true);
    auto& onWall = addBox("OnWall", engine::Vec3(2.5f, 0, -2.5f), engine::Vec3(0.5f), false, true);
    // a box turned 45 degrees whose bounds reach into the gate but whose corner does not
    auto& turned = addBox("Turned", engine::Vec3(2.3f, 0, 2.3f), engine::Vec3(2.0f), false, true);
    // The bounds now reach in to 2.3 - 1.41 = 0.89, past the gate's side at 1. Measured along the
    // diagonal, though, the near face is 3.25 - 1 = 2.25 m out and the gate's corner 1.41 m, so
    // the boxes do not meet.
    turned.object().local.rotation = engine::yawRotation(45.0f);
    frames(1, engine::Time::fixedDelta);
    EXPECT_EQ(offWall.get<Probe>()->enters, 0);
    EXPECT_EQ(onWall.get<Probe>()->enters, 1);
    EXPECT_EQ(wallProbe.touched, (Events{"enter:OnWall"}));
    EXPECT_EQ(turned.get<Probe>()->enters, 0);
    EXPECT_EQ(gateProbe->enters, 0);
    // and turned toward the gate it does reach it
    turned.object().local.rotation = engine::Quat(1, 0, 0, 0);
    turned.object().local.position = engine::Vec3(1.9f, 0, 1.9f);
    frames(1, engine::Time::fixedDelta);
    EXPECT_EQ(turned.get<Probe>()->touched, (Events{"enter:Gate"}));
}

TEST_F(Triggers, ChildCollidersFollowTheirParentsScaleAndTurn) {
    engine::SceneObject& truck = runtime.activeScene().create("Truck");
    truck.local.position = engine::Vec3(0, 0, 30);
    engine::SceneObject& nose = runtime.activeScene().create("Nose", &truck);
    nose.local.position = engine::Vec3(0, 0, 2);
    auto& nb = nose.add<engine::BoxCollider>();
    nb.movable = true;
    nb.size = engine::Vec3(0.5f);
    Probe& noseProbe = probe(nose);
    frames(1, engine::Time::fixedDelta);
    EXPECT_EQ(noseProbe.enters, 0);
    // turned 90 degrees the nose points along +x: placing the truck at x = -2 puts it in the gate
    truck.local.rotation = engine::yawRotation(90.0f);
    // The turn carries the nose's offset from (0, 0, 2) to (2, 0, 0), and -2 + 2 puts it on the
    // origin.
    truck.local.position = engine::Vec3(-2.0f, 0, 0);
    frames(1, engine::Time::fixedDelta);
    EXPECT_EQ(noseProbe.touched, (Events{"enter:Gate"}));
    // a gate stretched four times along x reaches a car 2.2 m away
    gate->local.scale = engine::Vec3(4, 1, 1);
    // With a 1 m box the reach comes from the scale alone: unscaled it ends at x = 0.5, stretched
    // at 2, and the car's near side is at 2.2 - 0.5 = 1.7.
    gateBox->size = engine::Vec3(1.0f);
    driveTo(2.2f);
    EXPECT_EQ(carProbe->enters, 1);
}

// A standing volume's box is kept between steps; moving it, its parent or its own box must
// still be seen at the next step.
TEST_F(Triggers, AStandingVolumeThatIsMovedIsSeenWhereItNowIs) {
    driveTo(0.0f, 2);
    ASSERT_EQ(carProbe->touched.front(), "enter:Gate");
    auto& holder = runtime.activeScene().create("Holder");
    gate->setParent(&holder);
    holder.local.position = engine::Vec3(0, 0, 10);  // the parent carries the gate away
    runtime.frame(engine::Time::fixedDelta);
    // From here the expected last event alternates between leave and enter, so an event left over
    // from the step before cannot satisfy a check.
    EXPECT_EQ(carProbe->touched.back(), "leave:Gate");
    holder.local.position = engine::Vec3(0.0f);
    runtime.frame(engine::Time::fixedDelta);
    EXPECT_EQ(carProbe->touched.back(), "enter:Gate");
    gateBox->center = engine::Vec3(0, 5, 0);  // the box itself moves up
    runtime.frame(engine::Time::fixedDelta);
    EXPECT_EQ(carProbe->touched.back(), "leave:Gate");
    gateBox->center = engine::Vec3(0.0f);
    gate->local.scale = engine::Vec3(0.1f);  // shrunk around its centre, still over the car
    runtime.frame(engine::Time::fixedDelta);
    EXPECT_EQ(carProbe->touched.back(), "enter:Gate");
    gate->local.position.x = 3.0f;
    runtime.frame(engine::Time::fixedDelta);
    EXPECT_EQ(carProbe->touched.back(), "leave:Gate");
}

TEST_F(Triggers, AnEnterHandlerMayDestroyTheOtherObject) {
    // This destroys the car while the step is still handing out the events of the pair. The car's
    // count of 0 below means that the gate is told first and that the destroyed car is then passed
    // over.
    gateProbe->whenEntered = [&](Probe& self, engine::BoxCollider& other) {
        self.runtime().destroy(other.object());
    };
    int carEnters = 0;  // the car's probe is gone after the frame
    carProbe->whenEntered = [&](Probe&, engine::BoxCollider&) { ++carEnters; };
    driveTo(0.0f, 1);
    EXPECT_EQ(gateProbe->enters, 1);
    EXPECT_EQ(carEnters, 0) << "a destroyed object hears nothing more";
    EXPECT_EQ(runtime.findByName("Car"), nullptr);
    frames(3, engine::Time::fixedDelta);
    EXPECT_EQ(gateProbe->leaves, 0);
}

}  // namespace
