/*
 * Exercises the garage showroom: the values written on the first start, browsing, buying and
 * upgrading trucks, the statistic bars and the camera's flight into the paint views and back.
 * Tests call the handlers directly, mostly run a frame so that labels and buttons follow, and then
 * compare keys, sounds and a freshly opened copy of the saved file. The shown truck is a static
 * counter from 0 to 6, while coins, ownership and upgrade levels sit in the preference store, so
 * it matters whether a test sets them before or after startGarage().
 */
#include <climits>

#include "GarageFixture.h"

namespace frontend_menu_tests {
namespace {

TEST_F(GarageTest, RegistersEveryOperationCalledByName) {
    // A lookup by name fails at run time and not at compile time, so this list catches a handler
    // that was renamed or left unregistered. The lower-case v in "Leftvehicle" is the registered
    // spelling.
    for (const char* op : {"Leftvehicle", "RightVehicle", "PurchasedVehicles", "UpgradeVehicleSpeed",
                           "ColorPanelClick", "ColorPanelClickWheel", "PurchaseColor", "PurchaseColorwheel",
                           "CloseColorPanel", "CloseColorPanelwheel", "Dialogoff"})
        EXPECT_NE(VehiclesSelection::componentType().find(op), nullptr) << op;
}

TEST_F(GarageTest, FirstStartWritesTheStartingValuesOnceAndSavesThem) {
    setCoins(777);  // earned before the garage first opened: replaced by the starting balance
    startGarage();
    // Indexed from 0, while the keys count from 1: bodies[2] is 5, stored in CarColor3, and the
    // matching owned colour is OrangeCar3.
    const int bodies[] = {1, 3, 5, 2, 3, 4, 5};
    const char* owned[] = {"RedCar1",  "BlueCar2",  "OrangeCar3", "GreenCar4",
                           "BlueCar5", "BlackCar6", "OrangeCar7"};
    {
        // The enclosing block ends this second store's life before the test changes the
        // preferences again.
        engine::PreferenceStore saved(dir / "prefs.sqlite");
        EXPECT_EQ(saved.getInt("Coins"), 1000);
        // Once this key is set, a further start keeps what is stored, as the 5 coins and colour 4
        // below show.
        EXPECT_EQ(saved.getInt("Start"), 1);
        EXPECT_EQ(saved.getInt("Car0"), 1);
        EXPECT_EQ(saved.getInt("Car1"), 0);
        for (int n = 1; n <= 7; ++n) {
            std::string num = std::to_string(n);
            EXPECT_EQ(saved.getInt("CarColor" + num), bodies[n - 1]) << n;
            EXPECT_EQ(saved.getInt(owned[n - 1]), 1) << n;
            EXPECT_EQ(saved.getInt("WhiteCarwheel" + num), 1) << n;
            EXPECT_EQ(saved.getInt("CarColorwheel" + num), 1) << n;
        }
        // Red is not the starting colour of the second truck, so it has to read as not owned.
        EXPECT_EQ(saved.getInt("RedCar2"), 0);
    }
    EXPECT_EQ(text("Coins"), "1000");
    EXPECT_EQ(body(0), bodyColour(1));
    EXPECT_EQ(wheels(0), wheelColour(1));

    // a second start leaves every key alone
    setCoins(5);
    runtime.prefs().setInt("CarColor1", 4);
    startGarage();
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(key("CarColor1"), 4);
}

TEST_F(GarageTest, BrowsingStopsAtBothEndsAndStillPlaysTheSound) {
    startGarage();
    garage->Leftvehicle();
    EXPECT_EQ(VehiclesSelection::Counter, 0);
    // Nine steps from 0 would reach 9, but the counter stops at 6. The ten sounds are the one left
    // click that could not move plus these nine.
    for (int i = 0; i < 9; ++i) garage->RightVehicle();
    EXPECT_EQ(VehiclesSelection::Counter, 6);
    EXPECT_EQ(runtime.audio().playCount("button"), 10);
}

TEST_F(GarageTest, ShowsTheShownTruckAndPointsTheOrbitCameraAtIt) {
    startGarage();
    garage->RightVehicle();
    garage->RightVehicle();
    frames(1);
    for (int k = 0; k < 7; ++k) {
        std::string n = std::to_string(k);
        // Two steps from truck 0 show truck 2 with its data panel; the other six of each must be
        // hidden.
        EXPECT_EQ(active("Truck" + n), k == 2) << k;
        EXPECT_EQ(active("Data" + n), k == 2) << k;
    }
    EXPECT_EQ(orbit->target.get(), runtime.findByName("Truck2"));
    EXPECT_EQ(garage->CameraMovingTarget.get(), orbit);
}

TEST_F(GarageTest, StartsOnTheStoredTruckAndFallsBackToTheFirstForOneOutsideTheGarage) {
    runtime.prefs().setInt(state::keys::Counter, 3);
    startGarage();
    EXPECT_EQ(VehiclesSelection::Counter, 3);
    // The static Counter still holds 3 from the start above, so reading 0 afterwards proves that a
    // bad stored value is replaced and not merely skipped.
    runtime.prefs().setInt(state::keys::Counter, 40);
    startGarage();
    EXPECT_EQ(VehiclesSelection::Counter, 0);
    EXPECT_TRUE(active("Truck0"));
}

// One purchase attempt: the truck's index from 0, the coins held and whether the sale goes
// through.
struct TruckCase {
    int truck;
    int balance;
    bool bought;
};

class GaragePurchaseTest : public GarageTest, public ::testing::WithParamInterface<TruckCase> {};

TEST_P(GaragePurchaseTest, BuysTheShownTruckForItsPrice) {
    const TruckCase c = GetParam();
    // Truck 1 costs 4000, truck 3 costs 8000 and truck 6 costs 14000.
    const int price = (c.truck + 1) * 2000;
    startGarage();
    for (int i = 0; i < c.truck; ++i) garage->RightVehicle();
    // Set after startGarage(), because a first start would replace the coins with its own 1000.
    setCoins(c.balance);
    frames(1);
    EXPECT_EQ(text("PurhcasedAmounttext"), std::to_string(price));
    EXPECT_TRUE(labelOn("PurhcasedAmounttext"));
    EXPECT_TRUE(imageOn("BuyButton"));
    EXPECT_FALSE(imageOn("UpgradeButton"));
    // The Go button stays locked while the shown truck is not owned; a sale has to unlock it by
    // the next frame.
    EXPECT_FALSE(garage->GoButtonOfVehicleSelection->interactable);

    garage->PurchasedVehicles();
    frames(1);
    EXPECT_EQ(coins(), c.bought ? c.balance - price : c.balance);
    EXPECT_EQ(key("Car" + std::to_string(c.truck)), c.bought ? 1 : 0);
    // Exactly one of the two sounds plays: "bought" for a sale, or "back" together with one
    // vibration for a refusal.
    EXPECT_EQ(runtime.audio().playCount("bought"), c.bought ? 1 : 0);
    EXPECT_EQ(runtime.audio().playCount("back"), c.bought ? 0 : 1);
    EXPECT_EQ(runtime.platform().vibrations(), c.bought ? 0 : 1);
    EXPECT_EQ(active("NotEnoughCoins"), !c.bought);
    EXPECT_EQ(garage->GoButtonOfVehicleSelection->interactable, c.bought);
    EXPECT_EQ(imageOn("BuyButton"), !c.bought);
    EXPECT_EQ(imageOn("UpgradeButton"), c.bought);
    // After a refusal the dialog has to close by itself within this time; after a sale it was not
    // open in the first place.
    seconds(2.1f);
    EXPECT_FALSE(active("NotEnoughCoins"));

    // Reading the file again proves that a sale saves ownership and balance together, and that a
    // refusal leaves both as they were.
    engine::PreferenceStore saved(dir / "prefs.sqlite");
    EXPECT_EQ(saved.getInt("Car" + std::to_string(c.truck)), c.bought ? 1 : 0);
    EXPECT_EQ(saved.getInt("Coins"), c.bought ? c.balance - price : c.balance);
}

// Holding exactly the price is enough, and the 7999 and 13999 cases are one coin short, which pins
// the comparison at its edge.
INSTANTIATE_TEST_SUITE_P(Prices, GaragePurchaseTest,
                         ::testing::Values(TruckCase{1, 4000, true}, TruckCase{3, 8000, true},
                                           TruckCase{3, 7999, false}, TruckCase{6, 14000, true},
                                           TruckCase{6, 13999, false}));

TEST_F(GarageTest, UpgradesCostRisingPricesFillTheBarsAndStopAtTheTop) {
    startGarage();
    // The first truck's two upgrades cost 1000 and 2000, so this pays for both and ends at 0.
    setCoins(3000);
    frames(1);
    EXPECT_EQ(text("UpgradeAmounttext"), "1000");
    EXPECT_TRUE(labelOn("UpgradeAmounttext"));
    EXPECT_TRUE(imageOn("UpgradeButton"));
    EXPECT_FALSE(imageOn("BuyButton"));
    EXPECT_TRUE(garage->GoButtonOfVehicleSelection->interactable);

    garage->UpgradeVehicleSpeed();
    frames(1);
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(key("Upgrade0"), 1);
    EXPECT_FLOAT_EQ(fill(0), stats(0, 1).speed);
    // The equality above would also hold if both levels had the same figures, so this check
    // demands a bar that really grew.
    EXPECT_GT(fill(0), stats(0, 0).speed);
    EXPECT_EQ(text("UpgradeAmounttext"), "2000");

    garage->UpgradeVehicleSpeed();
    frames(1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(key("Upgrade0"), 2);
    EXPECT_FLOAT_EQ(fill(0), stats(0, 2).speed);
    EXPECT_GT(fill(0), stats(0, 1).speed);
    EXPECT_FALSE(labelOn("UpgradeAmounttext"));
    EXPECT_FALSE(imageOn("UpgradeButton"));

    // Level 2 is the top. With this many coins it must be the level, not the price, that stops the
    // third call, and the sound count stays at two.
    setCoins(100000);
    garage->UpgradeVehicleSpeed();
    EXPECT_EQ(coins(), 100000);
    EXPECT_EQ(key("Upgrade0"), 2);
    EXPECT_EQ(runtime.audio().playCount("upgraded"), 2);
    EXPECT_FLOAT_EQ(fill(1), stats(1, 0).speed);  // other trucks' bars are untouched

    engine::PreferenceStore saved(dir / "prefs.sqlite");
    EXPECT_EQ(saved.getInt("Upgrade0"), 2);
}

TEST_F(GarageTest, AStartShowsTheBarsOfTheStoredUpgradeLevels) {
    // The levels are stored before the start, because the start is what fills the bars from them.
    runtime.prefs().setInt("Upgrade0", 1);
    runtime.prefs().setInt("Upgrade4", 2);
    runtime.prefs().setInt("Upgrade6", 3);  // past the top: shown as the top
    startGarage();
    const std::pair<int, int> shown[] = {{0, 1}, {1, 0}, {4, 2}, {6, 2}};  // truck, level
    for (auto [k, level] : shown) {
        EXPECT_FLOAT_EQ(fill(k, 0), stats(k, level).speed) << k;
        EXPECT_FLOAT_EQ(fill(k, 1), stats(k, level).acceleration) << k;
        EXPECT_FLOAT_EQ(fill(k, 2), stats(k, level).handling) << k;
    }
}

// The bars are the figures: a truck with more speed, power and grip shows longer bars, and
// an upgrade lengthens the speed and acceleration bars but leaves the handling as it was.
TEST_F(GarageTest, BiggerFiguresAndBoughtUpgradesShowLongerBars) {
    startGarage();
    // Begins at 1 because each truck is compared with the one before it, for all three bars.
    for (int k = 1; k < VehiclesSelection::truckCount; ++k)
        for (int bar = 0; bar < 3; ++bar) {
            EXPECT_GT(fill(k, bar), fill(k - 1, bar)) << "truck " << k << " bar " << bar;
            EXPECT_NE(fill(k, bar), baseFill);
        }
    // Ownership is set by hand, so the test does not depend on buying the truck first.
    runtime.prefs().setInt("Car3", 1);
    for (int i = 0; i < 3; ++i) garage->RightVehicle();
    setCoins(100000);
    float before[3] = {fill(3, 0), fill(3, 1), fill(3, 2)};
    garage->UpgradeVehicleSpeed();
    // The margin asks for a visible gain, well beyond rounding.
    EXPECT_GT(fill(3, 0), before[0] + 0.02f);
    EXPECT_GT(fill(3, 1), before[1] + 0.02f);
    EXPECT_FLOAT_EQ(fill(3, 2), before[2]);
}

TEST_F(GarageTest, UpgradeOneCoinShortIsRefused) {
    startGarage();
    for (int i = 0; i < 2; ++i) garage->RightVehicle();
    runtime.prefs().setInt("Car2", 1);
    // The first upgrade of truck 2 costs 3000, three times that of truck 0, so this is one coin
    // short.
    setCoins(2999);
    garage->UpgradeVehicleSpeed();
    frames(1);
    EXPECT_EQ(coins(), 2999);
    EXPECT_EQ(key("Upgrade2"), 0);
    EXPECT_TRUE(active("NotEnoughCoins"));
    EXPECT_EQ(runtime.platform().vibrations(), 1);
    EXPECT_FLOAT_EQ(fill(2), stats(2, 0).speed);
    EXPECT_EQ(text("UpgradeAmounttext"), "3000");
}

TEST_F(GarageTest, AStoredLevelPastTheTopOffersNoUpgrade) {
    // Level 5 is beyond the top of 2, so a test for equality with the top would miss it. The
    // stored 5 is left as it is and not lowered.
    runtime.prefs().setInt("Upgrade0", 5);
    startGarage();
    setCoins(100000);
    garage->UpgradeVehicleSpeed();
    frames(1);
    EXPECT_EQ(coins(), 100000);
    EXPECT_EQ(key("Upgrade0"), 5);
    EXPECT_FALSE(imageOn("UpgradeButton"));
}

TEST_F(GarageTest, PaintViewsHideTheOffersAndButtonsAndFlyTheCamera) {
    for (int mode : {VehiclesSelection::wheelView, VehiclesSelection::bodyView}) {
        SCOPED_TRACE(mode);
        startGarage();
        // Keeps the orbit from turning the camera, so that `from` can serve as the start of the
        // blend.
        orbit->Orbit = false;
        bool wheel = mode == VehiclesSelection::wheelView;
        // Read before the frame runs: the point glides as well, and the first blend is measured
        // against where it stood.
        Vec3 point = runtime.findByName(wheel ? "WheelPoint" : "BodyPoint")->position();
        Vec3 look = runtime.findByName(wheel ? "Wheel" : "Body")->position();
        Vec3 from = camera().position();
        garage->UpgradeVehicle(mode);
        frames(1);
        EXPECT_EQ(garage->CounterUpgrade(), mode);
        EXPECT_FALSE(orbit->enabled());
        EXPECT_FALSE(active("Leftvehicle"));
        EXPECT_FALSE(active("RightVehicle"));
        EXPECT_FALSE(imageOn("UpgradeButton"));
        EXPECT_FALSE(labelOn("UpgradeAmounttext"));
        EXPECT_FALSE(imageOn("BuyButton"));
        EXPECT_FALSE(labelOn("PurhcasedAmounttext"));
        // a blend by the frame's share of a second toward the view's point
        Vec3 expected = glm::mix(from, point, testing_support::kFrame);
        EXPECT_NEAR(glm::distance(camera().position(), expected), 0.0f, 1e-4f);
        EXPECT_LT(engine::angleBetween(camera().forward(), look - camera().position()), 0.01f);
        seconds(10.0f);
        // The point has moved on during these ten seconds, so its position is looked up again
        // instead of using `point`.
        EXPECT_LT(glm::distance(camera().position(),
                                runtime.findByName(wheel ? "WheelPoint" : "BodyPoint")->position()),
                  0.01f);

        garage->UpgradeVehicle(VehiclesSelection::showroom);
        // The camera is back at its showroom height before any frame runs; the orbit, arrows and
        // offers are checked one frame later.
        EXPECT_FLOAT_EQ(camera().position().y, 10.0f);
        frames(1);
        EXPECT_TRUE(orbit->enabled());
        EXPECT_TRUE(active("Leftvehicle"));
        EXPECT_TRUE(imageOn("UpgradeButton"));
    }
}

TEST_F(GarageTest, WheelPointGlidesToItsSetPointAndIsPutBackInTheShowroom) {
    startGarage();
    auto& wheel = *runtime.findByName("WheelPoint");
    auto& bodyPoint = *runtime.findByName("BodyPoint");
    // The garage remembers where the wheel point stood at the start, which is the place it gets
    // back on the return to the showroom.
    EXPECT_EQ(garage->getpositionofwheelfirst(), Vec3(5.0f, 1.0f, 0.0f));
    garage->UpgradeVehicle(VehiclesSelection::wheelView);
    frames(1);
    EXPECT_NEAR(wheel.position().x, 4.8f, 1e-5f);  // a tenth of the way to x = 3
    // With a tenth of the remaining way covered in each frame, the 1.8 still left shrinks to about
    // 1.8 * 0.9^100 = 0.00005, far inside the tolerance.
    frames(100);
    EXPECT_NEAR(wheel.position().x, 3.0f, 1e-3f);
    garage->UpgradeVehicle(VehiclesSelection::showroom);
    frames(1);
    EXPECT_EQ(wheel.position(), Vec3(5.0f, 1.0f, 0.0f));

    // the body view's point stays where it glided to
    garage->UpgradeVehicle(VehiclesSelection::bodyView);
    frames(100);
    garage->UpgradeVehicle(VehiclesSelection::showroom);
    frames(1);
    EXPECT_NEAR(bodyPoint.position().x, -3.0f, 1e-3f);
}

TEST_F(GarageTest, DialogoffHidesBothDialogs) {
    startGarage();
    runtime.findByName("NotEnoughCoins")->setActive(true);
    runtime.findByName("purchasetobuycolors")->setActive(true);
    // Called through its registered name, so a missing registration would fail here too.
    garage->invoke("Dialogoff");
    EXPECT_FALSE(active("NotEnoughCoins"));
    EXPECT_FALSE(active("purchasetobuycolors"));
}

TEST_F(GarageTest, TruckBoughtNearTheLargestBalanceDoesNotWrap) {
    startGarage();
    garage->RightVehicle();
    // The price is 4000 and the result fits an int; arithmetic that added to this balance on the
    // way would overflow.
    setCoins(INT_MAX);
    garage->PurchasedVehicles();
    EXPECT_EQ(coins(), INT_MAX - 4000);
    EXPECT_EQ(key("Car1"), 1);
}

}  // namespace
}  // namespace frontend_menu_tests
