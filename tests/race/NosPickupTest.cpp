/*
 * Sends trucks through a nitro pickup and checks who gets the refill, when the pickup vanishes and
 * when it returns. The player's meter is the static NosValue, which the pickup fills and NosBoost
 * drains; a computer driver keeps its own in its follower. Waits are in game time and sit just
 * before and after the two-second burst and the ten-second absence.
 */
#include "TrackFixture.h"
#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "race/NosBoost.h"
#include "race/NosPickup.h"
#include "vehicle/AIDriver.h"

namespace race_track_tests {
namespace {

using engine::Vec3;

const Vec3 kAtPickup{0, 0, 100};

class NosPickupTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            auto& p = volume(s, "Untagged", kAtPickup, 0.0f, Vec3(2.0f));
            p.name = "NosPickup";
            mesh = &p.add<engine::MeshRenderer>();
            collider = p.get<engine::BoxCollider>();
            p.add<engine::SoundSource>();
            pickup = &p.add<race::NosPickup>();
            pickup->soundpick = "nitro";
            burst = &s.create("pick", &p).add<engine::ParticleSystem>();
            pickup->pick = burst;

            auto& hud = s.create("NosBoost");
            nos = &hud.add<race::NosBoost>();
            blur = &s.create("Camera").add<engine::MotionBlur>();
            nos->MotionEffect = blur;

            player = &truck(s, "Player", "Player", kOffTrack);
            rival = &truck(s, "Rival", "AI", kOffTrack + Vec3(20, 0, 0));
        });
        // Set after the scene has started, because a race start fills the meter. From 0.2 a refill
        // to 1 is visible, and with no boost pressed the value holds still, so tests can compare
        // it exactly.
        state::NosBoost::NosValue = 0.2f;
    }

    // Needs both parts on: a pickup that can be seen but not touched, or the reverse, counts as
    // gone.
    bool available() const { return mesh->enabled() && collider->enabled(); }
    float meter() const { return state::NosBoost::NosValue; }
    int sounds() { return runtime.audio().playCount("nitro"); }

    // Drives the player through the pickup and out again: the pickup is taken at the time
    // this returns, give or take a physics step.
    void take() {
        driveTo(*player, kAtPickup);
        // Leaving makes the next take() a fresh entry into the volume.
        driveTo(*player, kOffTrack);
    }

    engine::MeshRenderer* mesh = nullptr;
    engine::BoxCollider* collider = nullptr;
    race::NosPickup* pickup = nullptr;
    engine::ParticleSystem* burst = nullptr;
    race::NosBoost* nos = nullptr;
    engine::MotionBlur* blur = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* rival = nullptr;
};

TEST_F(NosPickupTest, ThePlayerTakesItFillsTheMeterAndItVanishes) {
    take();
    EXPECT_FLOAT_EQ(meter(), 1.0f);
    EXPECT_FALSE(available());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(sounds(), 1);
}

TEST_F(NosPickupTest, ComesBackAfterTenSecondsAndTheBurstStopsAfterTwo) {
    take();
    seconds(1.8f);
    EXPECT_TRUE(burst->isPlaying());
    seconds(0.4f);
    EXPECT_FALSE(burst->isPlaying());

    // driving through while it is gone does nothing
    state::NosBoost::NosValue = 0.3f;
    take();
    EXPECT_FLOAT_EQ(meter(), 0.3f);
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(burst->plays(), 1);

    // The waits add up to 9.7 s since the first take, and the 0.3 s held back leaves room for the
    // second drive-through. Another 0.6 s passes the ten-second mark.
    seconds(10.0f - 1.8f - 0.4f - 0.3f);
    EXPECT_FALSE(available());
    seconds(0.6f);
    EXPECT_TRUE(available());

    take();
    EXPECT_FLOAT_EQ(meter(), 1.0f);
    EXPECT_EQ(sounds(), 2);
}

TEST_F(NosPickupTest, APauseHoldsTheCountdowns) {
    take();
    runtime.time().timeScale = 0.0f;
    seconds(12.0f);
    EXPECT_FALSE(available());
    EXPECT_TRUE(burst->isPlaying());

    // None of the twelve paused seconds count. From here the checks fall at 1.7 and 2.3 s for the
    // burst, then 9.8 and 10.3 s for the return.
    runtime.time().timeScale = 1.0f;
    seconds(1.7f);
    EXPECT_TRUE(burst->isPlaying());
    seconds(0.6f);
    EXPECT_FALSE(burst->isPlaying());
    seconds(7.5f);
    EXPECT_FALSE(available());
    seconds(0.5f);
    EXPECT_TRUE(available());
}

TEST_F(NosPickupTest, AComputerDriverFillsItsOwnMeterNotThePlayersAndItVanishes) {
    auto& driver = rival->add<vehicle::AIDriver>();
    driver.follower().setNitro(0.1f);
    driveTo(*rival, kAtPickup);
    EXPECT_FLOAT_EQ(driver.follower().nitro(), 1.0f);
    EXPECT_FLOAT_EQ(meter(), 0.2f);
    EXPECT_FALSE(available());

    // gone for the player too
    take();
    EXPECT_FLOAT_EQ(meter(), 0.2f);
}

TEST_F(NosPickupTest, ATruckWithoutADriverNeitherTakesNorHidesIt) {
    // The rival is tagged AI but has no AIDriver; the component decides, not the tag.
    driveTo(*rival, kAtPickup);
    seconds(1.0f);
    EXPECT_TRUE(available());
    EXPECT_FLOAT_EQ(meter(), 0.2f);
    EXPECT_EQ(sounds(), 0);
    EXPECT_FALSE(burst->isPlaying());

    // still there for the player, with the opponent parked on it
    take();
    EXPECT_FLOAT_EQ(meter(), 1.0f);
}

TEST_F(NosPickupTest, TakenWhileBoostingItRefillsAtOnceAndTheBoostGoesOn) {
    nos->NosPress();
    frames(10);
    ASSERT_TRUE(blur->enabled());

    // Placed rather than driven, so the frame of the pickup is known and the drain since then can
    // be counted. The ten boosted frames cost about 0.15 of the 0.2, so the boost is still
    // running.
    player->setPosition(kAtPickup);
    int frame = 0;
    while (available() && frame++ < 5) frames(1);
    ASSERT_FALSE(available());
    // the pickup lands before the nitro's update of the same frame drains it once
    const float perFrame = race::NosBoost::drain * testing_support::kFrame;
    EXPECT_NEAR(meter(), 1.0f - perFrame, 1e-5f);
    frames(30);
    EXPECT_TRUE(blur->enabled());
    // One drain in the pickup's own frame plus thirty since.
    EXPECT_NEAR(meter(), 1.0f - 31 * perFrame, 1e-4f);
}

TEST_F(NosPickupTest, TheDelayedOperationsAreCallableByName) {
    take();
    EXPECT_TRUE(pickup->invoke("offparticle"));
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(pickup->invoke("onAgain"));
    EXPECT_TRUE(available());
}

}  // namespace
}  // namespace race_track_tests
