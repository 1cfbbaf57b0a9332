#include "TrackFixture.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "race/NosBoost.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/VehicleController.h"

namespace race_track_tests {
namespace {

using engine::Vec3;

// The nitro HUD of a race: the button bound to NosPress / NosUp by name, the bar, the
// particles, the blur, and the player's and an opponent's truck.
class NosBoostTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            auto& hud = s.create("NosBoost");
            nos = &hud.add<race::NosBoost>();
            auto& btn = s.create("Nosbtn", &hud);
            btn.add<engine::UiRect>();
            button = &btn.add<engine::Button>();
            button->onPress.bindOp(*nos, "NosPress");
            button->onRelease.bindOp(*nos, "NosUp");
            fill = &s.create("NosFill", &hud).add<engine::Image>();
            particles = &s.create("Nosparticle").add<engine::ParticleSystem>();
            blur = &s.create("Camera").add<engine::MotionBlur>();
            nos->Nosbtn = button;
            nos->NosFill = fill;
            nos->Nosparticle = particles;
            nos->MotionEffect = blur;
            player = &truck(s, "Player", "Player", Vec3(0)).add<vehicle::VehicleController>();
            opponent = &truck(s, "Rival", "AI", Vec3(10, 0, 0)).add<vehicle::VehicleController>();
        });
    }

    float meter() const { return state::NosBoost::NosValue; }
    bool boosting() const { return blur->enabled() && particles->isPlaying(); }

    // Frames run while the meter drains; checks on the way that the bar shows the meter as
    // it stood before each frame's change.
    int framesOfBoost(int limit) {
        int n = 0;
        for (int i = 0; i < limit; ++i) {
            float before = meter();
            frames(1);
            EXPECT_FLOAT_EQ(fill->fillAmount, before);
            if (meter() < before) ++n;
        }
        return n;
    }

    race::NosBoost* nos = nullptr;
    engine::Button* button = nullptr;
    engine::Image* fill = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::MotionBlur* blur = nullptr;
    vehicle::VehicleController* player = nullptr;
    vehicle::VehicleController* opponent = nullptr;
};

TEST_F(NosBoostTest, StartsTheRaceWithAFullMeterAndTheButtonAvailable) {
    EXPECT_FLOAT_EQ(meter(), 1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(blur->enabled());
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_FALSE(player->boost);
}

TEST_F(NosBoostTest, AFullMeterBoostsForSixtySevenFramesThenTheButtonGoesDark) {
    button->press();
    EXPECT_EQ(framesOfBoost(100), 67);
    EXPECT_NEAR(meter(), -0.005f, 1e-4f);
    EXPECT_FALSE(button->interactable);
    // still held on an empty meter: the effects stay as they were, the truck stops boosting
    EXPECT_TRUE(boosting());
    EXPECT_FALSE(player->boost);
}

TEST_F(NosBoostTest, AFullMeterLastsTheSameGameTimeAtThirtyAndAtSixtyFramesPerSecond) {
    auto boostSeconds = [&](float dt) {
        state::NosBoost::NosValue = 1.0f;  // a pickup
        frames(1, dt);
        button->press();
        float boosted = 0.0f;
        for (int i = 0; i < 200; ++i) {
            float before = meter();
            frames(1, dt);
            if (meter() < before) boosted += dt;
        }
        button->release();
        frames(1, dt);
        return boosted;
    };
    float at60 = boostSeconds(1.0f / 60.0f);
    float at30 = boostSeconds(1.0f / 30.0f);
    EXPECT_NEAR(at60, 1.1f, 1.5f / 60.0f);
    EXPECT_NEAR(at30, at60, 1.0f / 30.0f);
}

TEST_F(NosBoostTest, ReleasedTheMeterCreepsBackToTheThresholdAndNoFurther) {
    button->press();
    frames(80);
    button->release();

    int darkFrames = 0;
    while (!button->interactable && darkFrames < 100) {
        frames(1);
        ++darkFrames;
        EXPECT_FALSE(boosting());
    }
    EXPECT_EQ(darkFrames, 15);
    EXPECT_GE(meter(), 0.01f);

    float atThreshold = meter();
    seconds(2.0f);
    EXPECT_FLOAT_EQ(meter(), atThreshold);
    EXPECT_TRUE(button->interactable);

    // the creep buys one frame of boost
    button->press();
    EXPECT_EQ(framesOfBoost(10), 1);
    EXPECT_NEAR(meter(), -0.005f, 1e-4f);
    EXPECT_FALSE(button->interactable);
}

TEST_F(NosBoostTest, TheBoostFlagOfThePlayersTruckFollowsTheMeter) {
    button->press();
    for (int i = 0; i < 67; ++i) {
        frames(1);
        ASSERT_TRUE(player->boost) << "frame " << i;
        EXPECT_FALSE(opponent->boost);
    }
    frames(1);
    EXPECT_FALSE(player->boost) << "empty meter, button still held";

    state::NosBoost::NosValue = 1.0f;  // a pickup
    frames(1);
    EXPECT_TRUE(player->boost);
    button->release();
    frames(1);
    EXPECT_FALSE(player->boost);
}

// With touch pedals wired the controller reads its boost from the boost pedal.
TEST_F(NosBoostTest, TheBoostPedalOfThePlayersTruckFollowsTheMeterToo) {
    auto* pedal = &runtime.activeScene().create("BoostPedal").add<vehicle::TouchPedal>();
    player->boostPedal = pedal;
    button->press();
    frames(67);
    EXPECT_TRUE(pedal->pressing);
    frames(1);
    EXPECT_FALSE(pedal->pressing) << "empty meter";
}

TEST_F(NosBoostTest, SwitchingTheNitroOffStopsTheTrucksBoost) {
    button->press();
    frames(5);
    ASSERT_TRUE(player->boost);
    nos->setEnabled(false);
    EXPECT_FALSE(player->boost);
}

TEST_F(NosBoostTest, TheButtonOperationsAreCallableByName) {
    EXPECT_TRUE(nos->invoke("NosPress"));
    EXPECT_TRUE(nos->press);
    EXPECT_TRUE(nos->invoke("NosUp"));
    EXPECT_FALSE(nos->press);
}

// A race scene started again refills the meter, whatever the last race left in it.
TEST_F(NosBoostTest, ARestartedRaceStartsFull) {
    button->press();
    frames(80);
    ASSERT_LT(meter(), 0.0f);
    load(runtime.activeScene().buildIndex());
    frames(1);
    EXPECT_FLOAT_EQ(meter(), 1.0f);
}

}  // namespace
}  // namespace race_track_tests
