/*
 * Drives the garage's paint views through their button handlers and checks the shown colours, the
 * coins, the stored keys and the panels. A test opens the body or wheel view on a truck and taps a
 * colour: an owned one is equipped at once, another is previewed with its price until it is
 * bought. The prices seen here are 100 coins times the colour number, so colour 3 costs 300.
 * Trucks count from 0 in the helpers but from 1 in the colour keys, so truck 1 keeps its body
 * colour in CarColor2.
 */
#include <climits>

#include "GarageFixture.h"

namespace frontend_menu_tests {
namespace {

// The garage in a paint view on truck `truck`, started on a fresh install.
class PaintShopTest : public GarageTest {
protected:
    // Browses right from the first truck, enters the view and only then clicks its panel. The
    // closing frame lets the display catch up before a test looks at it.
    void openBody(int truck = 0) {
        startGarage();
        for (int i = 0; i < truck; ++i) garage->RightVehicle();
        garage->UpgradeVehicle(VehiclesSelection::bodyView);
        garage->ColorPanelClick();
        frames(1);
    }
    void openWheels(int truck = 0) {
        startGarage();
        for (int i = 0; i < truck; ++i) garage->RightVehicle();
        garage->UpgradeVehicle(VehiclesSelection::wheelView);
        garage->ColorPanelClickWheel();
        frames(1);
    }
    // Opens the file anew, so it sees what has reached the disk; a key that was changed but not
    // saved would still show its old value.
    int saved(const std::string& k) { return engine::PreferenceStore(dir / "prefs.sqlite").getInt(k); }
};

TEST_F(PaintShopTest, PanelClicksShowTheirOwnPanelAndHideTheOther) {
    openBody(2);
    EXPECT_TRUE(active("PanelsColor2"));
    EXPECT_FALSE(active("PanelsColorwheel2"));
    garage->ColorPanelClickWheel();
    frames(1);
    EXPECT_FALSE(active("PanelsColor2"));
    EXPECT_TRUE(active("PanelsColorwheel2"));
    EXPECT_EQ(runtime.audio().playCount("button"), 2 + 1 + 2);  // two browse steps, the view, two panels
}

TEST_F(PaintShopTest, TappingAnOwnedColourEquipsItAndAnotherOnePreviewsItWithItsPrice) {
    openBody();
    // Colour 1 is the paint truck 0 starts with, so it is owned and no buy button appears.
    garage->VehicleColorGet(1);
    frames(1);
    EXPECT_FALSE(active("BuyButtonColor"));
    EXPECT_TRUE(bodyTagHidden());
    EXPECT_EQ(key("CarColor1"), 1);
    EXPECT_EQ(body(0), bodyColour(1));

    garage->VehicleColorGet(2);
    frames(1);
    EXPECT_EQ(body(0), bodyColour(2));  // previewed
    EXPECT_TRUE(active("BuyButtonColor"));
    EXPECT_TRUE(bodyTagShown());
    EXPECT_EQ(text("AmountOfColorText"), "200");
    EXPECT_EQ(garage->ValueOfColorChange(), 2);
    EXPECT_EQ(key("CarColor1"), 1);  // not equipped
    // The preview plays the sound too, not just the tap that equipped.
    EXPECT_EQ(runtime.audio().playCount("equip"), 2);
}

TEST_F(PaintShopTest, BoughtColoursAreOwnedAndReEquippedForFree) {
    openBody();
    setCoins(350);
    garage->VehicleColorGet(3);
    garage->PurchaseColor();
    frames(1);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(key("CarColor1"), 3);
    EXPECT_EQ(key("BlueCar1"), 1);
    EXPECT_FALSE(active("BuyButtonColor"));
    EXPECT_TRUE(bodyTagHidden());
    EXPECT_EQ(runtime.audio().playCount("bought"), 1);
    // The purchase itself saves: the file already holds the equipped colour, its ownership and the
    // new balance of 350 - 300 = 50.
    EXPECT_EQ(saved("CarColor1"), 3);
    EXPECT_EQ(saved("BlueCar1"), 1);
    EXPECT_EQ(saved("Coins"), 50);

    garage->VehicleColorGet(1);
    EXPECT_EQ(key("CarColor1"), 1);
    EXPECT_EQ(saved("CarColor1"), 1);
    garage->VehicleColorGet(3);
    EXPECT_EQ(key("CarColor1"), 3);
    EXPECT_EQ(coins(), 50);
    EXPECT_FALSE(active("BuyButtonColor"));
}

TEST_F(PaintShopTest, BuyingWheelsSetsTheWheelKeysWhateverBodyColourWasTapped) {
    openWheels();
    setCoins(1000);
    // Body and wheel taps keep separate selections. If they shared one, this tap could lead the
    // wheel purchase to BlackCar1 or to a price of 400.
    garage->VehicleColorGet(4);  // a body colour tapped before
    garage->VehicleColorGetWheel(2);
    frames(1);
    EXPECT_EQ(wheels(0), wheelColour(2));
    EXPECT_TRUE(wheelTagShown());
    EXPECT_EQ(text("AmountOfColorTextwheel"), "200");
    garage->PurchaseColorwheel();
    EXPECT_EQ(key("GreenCarwheel1"), 1);
    EXPECT_EQ(key("CarColorwheel1"), 2);
    EXPECT_EQ(key("BlackCar1"), 0);
    EXPECT_EQ(key("CarColor1"), 1);
    EXPECT_EQ(coins(), 800);
    EXPECT_EQ(saved("GreenCarwheel1"), 1);
}

TEST_F(PaintShopTest, APreviewWithoutBuyingGivesWayToTheEquippedPaintInTheShowroom) {
    openBody(1);
    garage->VehicleColorGet(5);
    frames(1);
    EXPECT_EQ(body(1), bodyColour(5));
    garage->CloseColorPanel();
    EXPECT_EQ(garage->CounterUpgrade(), VehiclesSelection::showroom);
    // These checks run before another frame, so closing the panel has to reset camera, panel,
    // button and price tag itself; the paint gets one more frame to return.
    EXPECT_FLOAT_EQ(camera().position().y, 10.0f);
    EXPECT_FALSE(active("PanelsColor1"));
    EXPECT_FALSE(active("BuyButtonColor"));
    EXPECT_TRUE(bodyTagHidden());
    EXPECT_EQ(runtime.audio().playCount("back"), 1);
    frames(1);
    EXPECT_EQ(body(1), bodyColour(3));  // truck 1 starts blue
    EXPECT_EQ(key("CarColor2"), 3);
}

TEST_F(PaintShopTest, CloseWheelPanelReturnsToTheShowroomWithTheEquippedWheels) {
    openWheels(1);
    garage->VehicleColorGetWheel(3);
    frames(1);
    EXPECT_EQ(wheels(1), wheelColour(3));
    garage->CloseColorPanelwheel();
    frames(1);
    EXPECT_EQ(garage->CounterUpgrade(), VehiclesSelection::showroom);
    EXPECT_FALSE(active("PanelsColorwheel1"));
    EXPECT_FALSE(active("BuyButtonColorwheel"));
    EXPECT_EQ(wheels(1), wheelColour(1));
}

TEST_F(PaintShopTest, PaintForATruckTheGarageDoesNotOwnIsRefused) {
    openBody(2);
    // With 5000 coins the price of 200 is no obstacle, so the refusal comes from the unowned truck
    // alone and opens a different dialog than missing coins do.
    setCoins(5000);
    garage->VehicleColorGet(2);
    garage->PurchaseColor();
    frames(1);
    EXPECT_TRUE(active("purchasetobuycolors"));
    EXPECT_FALSE(active("NotEnoughCoins"));
    EXPECT_EQ(runtime.platform().vibrations(), 1);
    EXPECT_EQ(runtime.audio().playCount("back"), 1);
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(key("CarColor3"), 5);
    EXPECT_EQ(key("GreenCar3"), 0);
    // No call closes the dialog; it has to disappear by itself within this time.
    seconds(2.1f);
    EXPECT_FALSE(active("purchasetobuycolors"));
}

TEST_F(PaintShopTest, PaintOneCoinShortIsRefused) {
    openBody();
    // One coin under the price of colour 4. The refusal keeps the colour selected, which is why
    // the second purchase below needs no new tap.
    setCoins(399);
    garage->VehicleColorGet(4);
    garage->PurchaseColor();
    frames(1);
    EXPECT_TRUE(active("NotEnoughCoins"));
    EXPECT_EQ(runtime.platform().vibrations(), 1);
    EXPECT_EQ(coins(), 399);
    EXPECT_EQ(key("CarColor1"), 1);
    EXPECT_EQ(key("BlackCar1"), 0);
    EXPECT_TRUE(active("BuyButtonColor"));

    setCoins(400);  // exactly the price
    garage->PurchaseColor();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(key("BlackCar1"), 1);
}

TEST_F(PaintShopTest, BuyingTheEquippedColourDoesNothing) {
    openBody();
    setCoins(1000);
    garage->VehicleColorGet(1);
    // The tap has already equipped the colour, so nothing is left to buy. Zero vibrations also
    // rule out the refusal path.
    garage->PurchaseColor();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(runtime.audio().playCount("bought"), 0);
    EXPECT_EQ(runtime.platform().vibrations(), 0);
}

TEST_F(PaintShopTest, EquippingAnOwnedColourDoesNotNeedTheTruck) {
    openBody(3);
    // The truck itself is not bought here: ownership of the truck matters when a colour is bought,
    // not when an owned one is equipped.
    garage->VehicleColorGet(2);  // truck 3 starts green, owned
    EXPECT_EQ(key("CarColor4"), 2);
    EXPECT_FALSE(active("BuyButtonColor"));
}

TEST_F(PaintShopTest, AColourNumberOutsideOneToFiveChangesNothing) {
    openBody();
    setCoins(100000);
    // Taken after setCoins, so the balance is part of it. Comparing the full store also catches a
    // new key made from a bad colour number.
    auto before = runtime.prefs().all();
    // 0 and 6 sit just outside the range; the two extremes would overflow in a price of 100 times
    // the number if the range were not checked first.
    for (int colour : {0, 6, -1, INT_MAX, INT_MIN}) {
        garage->VehicleColorGet(colour);
        garage->VehicleColorGetWheel(colour);
        garage->PurchaseColor();
        garage->PurchaseColorwheel();
        frames(1);
    }
    EXPECT_EQ(runtime.prefs().all(), before);
    EXPECT_EQ(garage->ValueOfColorChange(), 0);
    EXPECT_EQ(text("AmountOfColorText"), "0");
    EXPECT_EQ(body(0), bodyColour(1));
    // One error comes from the body tap and one from the wheel tap.
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "Colour button passes 6; colours are 1 to 5"), 2);
}

TEST_F(PaintShopTest, PaletteAndMaterialListsShorterThanTheTrucksAreSkipped) {
    startGarage();
    // Two entries serve trucks 0 and 1, while the six steps below reach truck 6, so the index has
    // to be checked against each list.
    garage->VehiclesBody.resize(2);
    garage->colors.resize(2);
    for (int i = 0; i < 6; ++i) garage->RightVehicle();
    garage->UpgradeVehicle(VehiclesSelection::bodyView);
    runtime.prefs().setInt("Car6", 1);
    garage->VehicleColorGet(5);  // owned by truck 6, but there is no palette entry to show
    frames(1);
    EXPECT_EQ(key("CarColor7"), 5);
    garage->UpgradeVehicle(VehiclesSelection::showroom);
    frames(1);
}

}  // namespace
}  // namespace frontend_menu_tests
