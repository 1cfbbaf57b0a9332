/*
 * Drives a brake button and a gas pedal and checks what the relay between them does to the pedal.
 * The tests press and release the two buttons, whose brake events reach the relay by operation
 * name, then read the pedal's pressing flag. One test calls the relay's operations directly to try
 * gas links that have no pedal.
 */
#include "TrackFixture.h"
#include "engine/Ui.h"
#include "race/BrakeRelay.h"
#include "vehicle/TouchPedal.h"

namespace race_track_tests {
namespace {

// The gas pedal (a button with its touch pedal) and the brake button bound to the relay by
// operation name, as the race HUD has them.
class BrakeRelayTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            auto& gasObject = s.create("GasInput");
            gas = &gasObject.add<engine::Button>();
            pedal = &gasObject.add<vehicle::TouchPedal>();
            auto& brakeObject = s.create("Brake");
            brake = &brakeObject.add<engine::Button>();
            relay = &brakeObject.add<race::BrakeRelay>();
            relay->GasInput = gas;
            brake->onPress.bindOp(*relay, "BrakePress");
            brake->onRelease.bindOp(*relay, "Brakerelease");
        });
    }

    engine::Button* gas = nullptr;
    vehicle::TouchPedal* pedal = nullptr;
    engine::Button* brake = nullptr;
    race::BrakeRelay* relay = nullptr;
};

TEST_F(BrakeRelayTest, BrakingLetsGoOfTheGasEvenWithAFingerOnIt) {
    gas->press();
    frames(1);
    ASSERT_TRUE(pedal->pressing);

    // The relay clears the pedal's flag but leaves the gas button's own pressed state, so both are
    // read here.
    brake->press();
    frames(1);
    EXPECT_FALSE(pedal->pressing);
    EXPECT_TRUE(gas->pressed()) << "the finger is still on the gas pedal";
}

TEST_F(BrakeRelayTest, LettingGoOfTheBrakePressesTheGasUntilAFingerLiftsOffIt) {
    brake->press();
    brake->release();
    // Ten frames without a finger show that nothing in the frame update resets the flag the
    // release has set.
    frames(10);
    EXPECT_TRUE(pedal->pressing) << "no finger on the gas, the truck pulls away";

    gas->press();
    gas->release();
    EXPECT_FALSE(pedal->pressing) << "the pedal's own touch handling still works";

    brake->press();
    brake->release();
    EXPECT_TRUE(pedal->pressing);
    brake->press();
    EXPECT_FALSE(pedal->pressing);
}

TEST_F(BrakeRelayTest, AGasLinkWithoutAPedalIsLeftAlone) {
    auto& plain = runtime.activeScene().create("Plain");
    relay->GasInput = &plain.add<engine::Button>();
    relay->BrakePress();
    relay->Brakerelease();
    relay->GasInput = nullptr;
    relay->Brakerelease();
    // The fixture's own pedal stays untouched: neither a button without a pedal nor a null link
    // leads back to it.
    EXPECT_FALSE(pedal->pressing);
}

}  // namespace
}  // namespace race_track_tests
