#include <set>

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
    EXPECT_TRUE(toObject == engine::Ref<engine::SceneObject>());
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

}  // namespace
