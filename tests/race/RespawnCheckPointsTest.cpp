#include "race/RespawnCheckPoints.h"

#include <gmock/gmock.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "TrackFixture.h"
#include "engine/Ui.h"

namespace race_track_tests {
namespace {

using engine::Vec3;

MATCHER_P(NearVec, expected, "") { return glm::all(glm::epsilonEqual(arg, expected, 1e-4f)); }
MATCHER_P(SameTurn, expected, "") { return std::abs(glm::dot(arg, expected)) > 1.0f - 1e-5f; }

class RespawnTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            a = &volume(s, "CheckPoint", Vec3(0, 0, 100), 30.0f);
            b = &volume(s, "CheckPoint", Vec3(0, 0, 200), -45.0f);
            volume(s, "Wrongway", Vec3(0, 0, 300));
            car = &truck(s, "Truck", "Player", Vec3(5, 1, 0), 10.0f);
            respawn = &car->add<race::RespawnCheckPoints>();
            // the reset control calls the operation by its name
            auto& reset = s.create("Respawn");
            reset.add<engine::UiRect>();
            resetButton = &reset.add<engine::Button>();
            resetButton->onClick.bindOp(*respawn, "Respawn");
        });
    }

    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
    engine::SceneObject* car = nullptr;
    race::RespawnCheckPoints* respawn = nullptr;
    engine::Button* resetButton = nullptr;
};

TEST_F(RespawnTest, ResetBeforeAnyCheckpointReturnsTheTruckToItsStart) {
    driveTo(*car, Vec3(40, 3, 50));
    car->setRotation(engine::yawRotation(170.0f));

    resetButton->click();

    EXPECT_THAT(car->position(), NearVec(Vec3(5, 1, 0)));
    EXPECT_THAT(car->rotation(), SameTurn(engine::yawRotation(10.0f)));
}

TEST_F(RespawnTest, ResetPutsTheTruckOnTheLastCheckpointFacingAlongIt) {
    driveTo(*car, Vec3(2, 0, 101));  // through A, off its centre
    driveTo(*car, Vec3(-3, 0, 198));  // then B
    driveTo(*car, Vec3(0, 0, 300));  // a volume that is no checkpoint changes nothing
    car->setRotation(engine::yawRotation(90.0f));

    resetButton->click();

    EXPECT_THAT(car->position(), NearVec(b->position()));
    EXPECT_THAT(car->rotation(), SameTurn(b->rotation()));
}

TEST_F(RespawnTest, DrivingBackThroughAnEarlierCheckpointMakesItTheRememberedOne) {
    driveTo(*car, Vec3(0, 0, 100));
    driveTo(*car, Vec3(0, 0, 200));
    driveTo(*car, Vec3(0, 0, 150));
    driveTo(*car, Vec3(0, 0, 100));  // A again
    driveTo(*car, kOffTrack);

    respawn->Respawn();

    EXPECT_THAT(car->position(), NearVec(a->position()));
    EXPECT_THAT(car->rotation(), SameTurn(a->rotation()));
}

TEST_F(RespawnTest, StayingInsideACheckpointKeepsItsPlaceNotTheTrucks) {
    driveTo(*car, Vec3(1, 0, 99));
    driveTo(*car, Vec3(3, 0, 103));  // still inside A
    car->setRotation(engine::yawRotation(-120.0f));

    respawn->Respawn();

    EXPECT_THAT(car->position(), NearVec(a->position()));
    EXPECT_THAT(car->rotation(), SameTurn(a->rotation()));
}

}  // namespace
}  // namespace race_track_tests
