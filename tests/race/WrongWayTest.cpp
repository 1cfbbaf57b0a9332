/*
 * Checks the wrong-way warning and the crowd sound. Inside a Wrongway volume the image shows while
 * the truck is turned 100 degrees or more from the volume's direction; outside, it stays as it
 * last was. Entering a Clap volume plays the crowd sound once. The truck starts clear of both
 * volumes and facing along the road, and every move or turn is followed by frames so that physics
 * can notice it.
 */
#include "TrackFixture.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "race/WrongWay.h"

namespace race_track_tests {
namespace {

using engine::Vec3;

const Vec3 kInsideWrongway{0, 0, 100};

class WrongWayTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            track = &volume(s, "Wrongway", kInsideWrongway, trackYaw);
            volume(s, "Clap", kInsideClap);
            auto& warning = s.create("WrongWayImage");
            // The tag is the only link to the image here, because the fixture never sets the
            // component's pointer.
            warning.tag = "WrongWayImage";
            image = &warning.add<engine::Image>();
            car = &truck(s, "Truck", "Player", kOffTrack, trackYaw);
            car->add<engine::SoundSource>();
            wrongWay = &car->add<race::WrongWay>();
            wrongWay->crowdsound = "crowd";
        });
    }

    bool warningShown() const { return image->object().activeSelf(); }
    // Turns the road, so that the volume no longer points along +z.
    void layTrackAt(float yaw) {
        trackYaw = yaw;
        track->setRotation(engine::yawRotation(yaw));
    }
    void turnTo(float yawOffTrack) {
        car->setRotation(engine::yawRotation(trackYaw + yawOffTrack));
        frames(3);
    }

    // Initialized with the fixture, so SetUp already builds the volume and the truck with this
    // yaw.
    float trackYaw = 30.0f;
    engine::SceneObject* track = nullptr;

    engine::Image* image = nullptr;
    engine::SceneObject* car = nullptr;
    race::WrongWay* wrongWay = nullptr;
};

TEST_F(WrongWayTest, FindsTheTaggedWarningImageWhenTheSceneStarts) {
    EXPECT_EQ(wrongWay->WrongWayImage.get(), image);
    EXPECT_TRUE(warningShown());  // nothing hides it outside a wrong-way volume
}

TEST_F(WrongWayTest, WarnsFromAHundredDegreesOffTheTrackDirection) {
    struct Case {
        float offTrack;
        bool shown;
    };
    // The order matters, since the truck stays inside and the image keeps its state between cases:
    // 99.9 right after 100 shows that the warning goes away again below the same limit. Negative
    // angles cover a turn to the other side.
    const Case cases[] = {{0.0f, false},   {99.9f, false},  {100.0f, true}, {99.9f, false},
                          {-100.0f, true}, {-95.0f, false}, {180.0f, true}, {90.0f, false}};
    driveTo(*car, kInsideWrongway);
    // float angles land on either side of 100 depending on the road's direction
    for (float road : {0.0f, 30.0f, 45.0f, -60.0f, 90.0f}) {
        layTrackAt(road);
        for (const Case& c : cases) {
            turnTo(c.offTrack);
            EXPECT_EQ(warningShown(), c.shown) << c.offTrack << " degrees off a road at " << road;
        }
    }
}

TEST_F(WrongWayTest, LeavingTheVolumeLeavesTheWarningAsItWas) {
    driveTo(*car, kInsideWrongway);
    turnTo(150.0f);
    ASSERT_TRUE(warningShown());

    driveTo(*car, kOffTrack);
    // Inside the volume this heading would hide the warning; outside, nothing updates it.
    turnTo(0.0f);
    EXPECT_TRUE(warningShown()) << "turned back outside any wrong-way volume";

    driveTo(*car, kInsideWrongway);
    EXPECT_FALSE(warningShown()) << "back inside, facing along the track";
}

TEST_F(WrongWayTest, PlaysTheCrowdOncePerEntryHoweverLongTheTruckStays) {
    driveTo(*car, kInsideClap);
    seconds(2.0f);
    EXPECT_EQ(runtime.audio().playCount("crowd"), 1);

    // The truck has to leave first, as only a new entry plays the sound again.
    driveTo(*car, kOffTrack);
    driveTo(*car, kInsideClap);
    EXPECT_EQ(runtime.audio().playCount("crowd"), 2);

    driveTo(*car, kInsideWrongway);  // another kind of volume does not cheer
    EXPECT_EQ(runtime.audio().playCount("crowd"), 2);
}

// The placement points the warning at the image before the scene starts; a scene whose
// image carries no tag keeps that link.
class UntaggedWarningTest : public TrackTest {};

TEST_F(UntaggedWarningTest, KeepsTheWarningItWasPointedAt) {
    engine::Image* image = nullptr;
    engine::SceneObject* car = nullptr;
    startScene([&](engine::Scene& s) {
        volume(s, "Wrongway", kInsideWrongway);
        image = &s.create("Warning").add<engine::Image>();
        car = &truck(s, "Truck", "Player", kOffTrack);
        car->add<race::WrongWay>().WrongWayImage = image;
    });

    driveTo(*car, kInsideWrongway);
    // The image starts out active, so finding it hidden proves that the component acted on the
    // link it was given.
    EXPECT_FALSE(image->object().activeSelf()) << "facing along the track";

    car->setRotation(engine::yawRotation(180.0f));
    frames(3);
    EXPECT_TRUE(image->object().activeSelf()) << "facing against it";
}

}  // namespace
}  // namespace race_track_tests
