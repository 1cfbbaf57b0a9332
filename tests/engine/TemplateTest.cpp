/*
 * Checks that an object tree marked as a template stays dormant, and that copies of it are live
 * and self-contained. The fixture builds a truck with links and button listeners, some aimed
 * inside its own tree and some at a separate world object, then marks it as a template and runs
 * one frame. Tests copy the truck and compare three places: the copy, the template and the world.
 * Links and listeners aimed inside the tree must move to the matching part of the copy, while
 * those aimed outside must keep their target.
 */
#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Marker;
using enginetest::Probe;

namespace {

// Holds links of every kind a template can carry.
class Linker : public engine::ComponentOf<Linker> {
public:
    // Registers the links and the operation under names. The fixture's bindOp calls reach
    // `clicked` through its registered name, while bind takes the member function directly.
    static void describe(engine::Describe<Linker>& d) {
        d.name("Linker");
        d.link("body", &Linker::body);
        d.link("wheelMarker", &Linker::wheelMarker);
        d.link("world", &Linker::world);
        d.link("worldMarker", &Linker::worldMarker);
        d.op("clicked", &Linker::clicked);
    }
    engine::Ref<engine::SceneObject> body;
    engine::Ref<Marker> wheelMarker;
    engine::Ref<engine::SceneObject> world;
    engine::Ref<Marker> worldMarker;
    int clicks = 0;
    void clicked() { ++clicks; }
};

class Templates : public EngineTest {
protected:
    void SetUp() override {
        int scene = addScene("Level1", [&](engine::Scene& s) {
            world = &object(s, "World");
            worldMarker = &world->add<Marker>();
            outsideProbe = &probe(*world, "Outside");

            truck = &object(s, "Truck");
            truck->tag = "Player";
            truck->local.position = engine::Vec3(1, 2, 3);
            Linker& l = truck->add<Linker>();
            templateProbe = &probe(*truck, "Template");
            engine::SceneObject& body = object(s, "Body", truck);
            engine::SceneObject& wheel = object(s, "Wheel", &body);
            wheel.add<Marker>().value = 5;
            engine::SceneObject& spare = object(s, "Spare", truck);
            spare.setActive(false);
            engine::SceneObject& horn = object(s, "Horn", truck);
            auto& b = horn.add<engine::Button>();
            // The three events cover a listener bound by member function, one bound by name, and
            // one whose target lies outside the truck.
            b.onClick.bind(l, &Linker::clicked);
            b.onPress.bindOp(l, "clicked");
            b.onRelease.bindOp(*outsideProbe, "ping");
            // Two links point inside the truck and two outside it, one of each pair to an object
            // and the other to a component.
            l.body = &body;
            l.wheelMarker = wheel.get<Marker>();
            l.world = world;
            l.worldMarker = worldMarker;
            truck->markTemplate();
        });
        load(scene);
        frames(1);
    }

    engine::SceneObject* world = nullptr;
    Marker* worldMarker = nullptr;
    Probe* outsideProbe = nullptr;
    engine::SceneObject* truck = nullptr;
    Probe* templateProbe = nullptr;
};

TEST_F(Templates, AreNeverRunOrFound) {
    frames(3);
    EXPECT_EQ(templateProbe->creates, 0);
    EXPECT_EQ(templateProbe->starts, 0);
    EXPECT_EQ(templateProbe->updates, 0);
    EXPECT_EQ(runtime.findFirst<Linker>(), nullptr);
    // The one marker found is the world's; the wheel's belongs to the template and is left out.
    EXPECT_EQ(runtime.findAll<Marker>().size(), 1u);
    EXPECT_EQ(runtime.findWithTag("Player"), nullptr);
    EXPECT_EQ(runtime.findByName("Truck"), nullptr);
    EXPECT_EQ(runtime.findByName("Truck/Horn"), nullptr);
    EXPECT_EQ(runtime.findByName("Wheel"), nullptr);
}

TEST_F(Templates, CopyLinksPointIntoTheCopyAndOutsideLinksStay) {
    engine::SceneObject& copy = runtime.copyOf(*truck);
    Linker* l = copy.get<Linker>();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(copy.child("Body"), nullptr);
    EXPECT_EQ(l->body.get(), copy.child("Body"));
    EXPECT_EQ(l->wheelMarker.get(), copy.child("Body")->child("Wheel")->get<Marker>());
    // Component values are copied too: the fixture set 5 on the template's wheel.
    EXPECT_EQ(l->wheelMarker->value, 5);
    EXPECT_EQ(l->world.get(), world);
    EXPECT_EQ(l->worldMarker.get(), worldMarker);
    // the template keeps its own links
    EXPECT_EQ(truck->get<Linker>()->body.get(), truck->child("Body"));

    EXPECT_EQ(copy.name, "Truck");
    EXPECT_EQ(copy.tag, "Player");
    EXPECT_EQ(copy.position(), engine::Vec3(1, 2, 3));
    // An object switched off in the template is also off in the copy.
    EXPECT_FALSE(copy.child("Spare")->activeSelf());
    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy can be found at once, with no frame run in between, and the template with the same
    // tag and name does not get in the way.
    EXPECT_EQ(runtime.findWithTag("Player"), &copy);
    EXPECT_EQ(runtime.findByName("Truck"), &copy);
    // The create call happens during copyOf itself, since no frame has run since.
    EXPECT_EQ(copy.get<Probe>()->creates, 1);
}

TEST_F(Templates, ButtonEventsBoundInsideTheTemplateFollowIntoTheCopy) {
    engine::SceneObject& a = runtime.copyOf(*truck);
    // The second copy is there to show that events on the first do not leak into it.
    engine::SceneObject& b = runtime.copyOf(*truck);
    auto* button = a.child("Horn")->get<engine::Button>();
    button->press();
    button->release();
    button->click();
    // The press listener counts one and the click listener another, giving 2; release goes to the
    // outside probe instead.
    EXPECT_EQ(a.get<Linker>()->clicks, 2) << "press and click reach the copy";
    EXPECT_EQ(b.get<Linker>()->clicks, 0);
    EXPECT_EQ(truck->get<Linker>()->clicks, 0);
    EXPECT_EQ(outsideProbe->pings, 1) << "a listener outside the template stays where it was";
}

TEST_F(Templates, ACopyOfACopyPointsIntoItself) {
    engine::SceneObject& first = runtime.copyOf(*truck);
    // The source here is a live copy, not the marked template, and the copy is given its own
    // position and rotation.
    engine::SceneObject& second = runtime.copyOf(first, engine::Vec3(10, 0, 0), engine::yawRotation(90));
    EXPECT_EQ(second.get<Linker>()->body.get(), second.child("Body"));
    EXPECT_EQ(first.get<Linker>()->body.get(), first.child("Body"));
    // The given position replaces the source's x of 1 instead of adding to it, which would give
    // 11. The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(second.child("Body")->position().x, 10.0f, 1e-5f);
    second.child("Horn")->get<engine::Button>()->click();
    EXPECT_EQ(second.get<Linker>()->clicks, 1);
    EXPECT_EQ(first.get<Linker>()->clicks, 0);
}

TEST_F(Templates, CopiesRunLikeAnyObjectAndDieWithTheirOwnDestruction) {
    engine::SceneObject& copy = runtime.copyOf(*truck);
    frames(2);
    Probe* p = copy.get<Probe>();
    EXPECT_EQ(p->starts, 1);
    // Both frames count, so the first update comes in the same frame as the start.
    EXPECT_EQ(p->updates, 2);
    engine::Ref<Linker> link = copy.get<Linker>();
    runtime.destroy(copy);
    // The reference reads as empty straight after destroy, without waiting for a frame. The raw
    // pointer `p` gets no such reset, so it is not used past this point.
    EXPECT_FALSE(link);
    EXPECT_EQ(templateProbe->destroys, 0);
    // the template still copies after a copy is gone
    EXPECT_NE(runtime.copyOf(*truck).get<Linker>(), nullptr);
}

}  // namespace
