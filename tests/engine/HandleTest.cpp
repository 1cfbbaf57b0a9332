#include <set>
#include <thread>

#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Marker;

namespace {

class Handles : public EngineTest {
protected:
    void SetUp() override {
        load(addScene("S", [](engine::Scene&) {}));
    }
};

TEST_F(Handles, ARefToADestroyedObjectOrComponentReadsEmpty) {
    engine::SceneObject& o = runtime.activeScene().create("Truck");
    engine::SceneObject& child = runtime.activeScene().create("Wheel", &o);
    engine::Ref<engine::SceneObject> toObject = &o;
    engine::Ref<engine::SceneObject> toChild = &child;
    engine::Ref<Marker> toComponent = &child.add<Marker>();
    engine::Ref<engine::Component> asBase = toComponent;
    EXPECT_TRUE(toObject && toChild && toComponent && asBase);
    EXPECT_EQ(asBase.get(), toComponent.get());

    // destroyed inside a frame: gone once the frame ends
    runtime.activeScene().create("Killer").add<enginetest::Probe>().whenUpdated =
        [&](enginetest::Probe& self) {
            if (self.updates == 1) self.runtime().destroy(o);
        };
    frames(1);
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toChild);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(toComponent.get(), nullptr);
    // links compare by what they were made for, so two dead links stay apart
    EXPECT_FALSE(toObject == toChild);
    EXPECT_TRUE(toObject == engine::Ref<engine::SceneObject>(toObject));
    EXPECT_FALSE(toObject == engine::Ref<engine::SceneObject>());
}

TEST_F(Handles, AReusedSlotDoesNotBringAnOldRefBack) {
    engine::SceneObject& first = runtime.activeScene().create("First");
    engine::Ref<Marker> oldMarker = &first.add<Marker>();
    engine::Ref<engine::SceneObject> oldObject = &first;
    engine::Handle oldMarkerHandle = oldMarker.handle();
    engine::Handle oldObjectHandle = oldObject.handle();
    runtime.destroy(first);

    // the freed slots are handed out again, the other way round
    engine::SceneObject& second = runtime.activeScene().create("Second");
    Marker& newMarker = second.add<Marker>();
    std::set<std::uint32_t> reused = {second.handle().index, newMarker.handle().index};
    EXPECT_EQ(reused, (std::set<std::uint32_t>{oldMarkerHandle.index, oldObjectHandle.index}));
    EXPECT_FALSE(oldMarker);
    EXPECT_FALSE(oldObject);
    EXPECT_NE(newMarker.handle(), oldMarkerHandle);
    // a slot that held an object now holding a component (or the other way) stays typed
    engine::Ref<engine::SceneObject> objectLookingAtComponentSlot;
    objectLookingAtComponentSlot.setHandle(newMarker.handle());
    EXPECT_FALSE(objectLookingAtComponentSlot);
    EXPECT_EQ(engine::Ref<Marker>(&newMarker).get(), &newMarker);
}

TEST_F(Handles, AnEmptyHandleIsNeverLive) {
    engine::Ref<Marker> empty;
    EXPECT_FALSE(empty);
    engine::Ref<Marker> fromNull = nullptr;
    EXPECT_FALSE(fromNull);
    engine::Ref<Marker> farAway;
    farAway.setHandle(engine::Handle{0xFFFFFFu, 1});
    EXPECT_FALSE(farAway);
}

// Each runtime hands out its own slots, so the first object of two fresh runtimes sits in the
// same slot with the same generation in both.
TEST(HandlesOfTwoRuntimes, NeverReachTheOtherRuntimesObjects) {
    auto a = std::make_unique<engine::Runtime>();
    auto b = std::make_unique<engine::Runtime>();
    engine::SceneObject& inA = a->activeScene().create("InA");
    engine::SceneObject& inB = b->activeScene().create("InB");
    Marker& markerA = inA.add<Marker>();
    Marker& markerB = inB.add<Marker>();
    ASSERT_EQ(inA.handle().index, inB.handle().index);
    ASSERT_EQ(inA.handle().generation, inB.handle().generation);
    EXPECT_NE(inA.handle(), inB.handle());

    engine::Ref<engine::SceneObject> toA = &inA;
    engine::Ref<engine::SceneObject> toB = &inB;
    engine::Ref<Marker> toMarkerA = &markerA;
    engine::Ref<Marker> toMarkerB = &markerB;
    EXPECT_EQ(toA.get(), &inA);
    EXPECT_EQ(toB.get(), &inB);
    EXPECT_EQ(toMarkerA.get(), &markerA);
    EXPECT_EQ(toMarkerB.get(), &markerB);
    EXPECT_FALSE(toA == toB);

    // a slot freed in one runtime is not freed in the other
    b->destroy(inB);
    EXPECT_FALSE(toB);
    EXPECT_FALSE(toMarkerB);
    EXPECT_EQ(toA.get(), &inA);
    EXPECT_EQ(toMarkerA.get(), &markerA);

    // nor does a runtime that takes over a gone one's place bring its links back
    engine::SceneObject& laterInB = b->activeScene().create("LaterInB");
    engine::Ref<engine::SceneObject> toLaterInB = &laterInB;
    b.reset();
    EXPECT_FALSE(toLaterInB);
    auto c = std::make_unique<engine::Runtime>();
    c->destroy(c->activeScene().create("Gone"));
    engine::SceneObject& inC = c->activeScene().create("InC");
    ASSERT_EQ(inC.handle().index, toLaterInB.handle().index);
    ASSERT_EQ(inC.handle().generation, toLaterInB.handle().generation);
    EXPECT_FALSE(toLaterInB);
    EXPECT_FALSE(toB);
    EXPECT_EQ(engine::Ref<engine::SceneObject>(&inC).get(), &inC);
    EXPECT_EQ(toA.get(), &inA);
}

// Parallel headless races: each thread runs its own runtime, making and destroying objects
// every frame, and only ever sees its own.
TEST(HandlesOfTwoRuntimes, RunSideBySideOnTwoThreads) {
    auto race = [](int& seen, int& foreign) {
        engine::Runtime rt;
        rt.setBuildList({{"S", [](engine::Scene&) {}}});
        rt.loadScene(0);
        std::vector<engine::Ref<engine::SceneObject>> made;
        for (int f = 0; f < 200; ++f) {
            engine::SceneObject& o = rt.activeScene().create("Box" + std::to_string(f));
            o.add<Marker>().value = f;
            made.push_back(&o);
            if (f % 3 == 0) rt.destroy(*made[static_cast<std::size_t>(f / 2)]);
            rt.frame(1.0f / 60.0f);
            for (const auto& r : made)
                if (engine::SceneObject* live = r.get()) {
                    ++seen;
                    if (&live->runtime() != &rt) ++foreign;
                }
        }
    };
    int seenA = 0, foreignA = 0, seenB = 0, foreignB = 0;
    std::thread first(race, std::ref(seenA), std::ref(foreignA));
    std::thread second(race, std::ref(seenB), std::ref(foreignB));
    first.join();
    second.join();
    EXPECT_GT(seenA, 0);
    EXPECT_EQ(seenA, seenB);
    EXPECT_EQ(foreignA, 0);
    EXPECT_EQ(foreignB, 0);
}

#if DUSTLINE_CHECKS
TEST(RuntimeChecks, StopAStructureChangeFromAnotherThread) {
    EXPECT_DEATH(
        {
            engine::Runtime rt;
            std::thread other([&] { rt.activeScene().create("FromAWorker"); });
            other.join();
        },
        "frame-loop thread");
}

TEST(RuntimeChecks, StopALinkThatPointsAtAnotherType) {
    engine::Runtime rt;
    Marker& marker = rt.activeScene().create("M").add<Marker>();
    engine::Ref<enginetest::Probe> wrong;
    wrong.setHandle(marker.handle());
    EXPECT_DEATH(wrong.get(), "another type");
}
#endif

}  // namespace
