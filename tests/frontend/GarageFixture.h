/*
 * Builds a complete garage scene for tests of vehicle selection, painting and upgrading, and gives
 * them short ways to read what it shows. The scene is assembled when startGarage() loads it, which
 * is also when `garage` and `orbit` become valid, so a test stores coins and other preferences
 * first if the garage should find them at its start. Most helpers look objects up by name, so the
 * names used in build() have to match the strings the tests pass.
 */
#pragma once

#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "frontend/CameraRotateTarget.h"
#include "frontend/TruckStats.h"
#include "frontend/VehiclesSelection.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace frontend_menu_tests {

using engine::Vec3;
using engine::Vec4;
using frontend::VehiclesSelection;

// The garage scene: seven showroom trucks with their stat bars, panels and materials, the
// orbit camera, the camera points of the paint views, and the palettes. Every stat bar
// starts at `baseFill` until the garage fills it from its truck's figures (truck k has a
// higher top speed, more power and more grip than truck k - 1); palette colour c is (c / 10, 0, 0, 1) for the
// body and (0, c / 10, 0, 1) for the wheels.
class GarageTest : public testing_support::RuntimeTest {
protected:
    static constexpr float baseFill = 0.3f;

    GarageTest() {
        state::resetStatics();
        addScene("Garage", [this](engine::Scene& s) { build(s); });
    }
    ~GarageTest() override { state::resetStatics(); }

    // Colour numbers start at 1, so colour 3 is red 0.3 and sits at index 2 of the palette.
    static Vec4 bodyColour(int c) { return Vec4(0.1f * static_cast<float>(c), 0.0f, 0.0f, 1.0f); }
    static Vec4 wheelColour(int c) { return Vec4(0.0f, 0.1f * static_cast<float>(c), 0.0f, 1.0f); }

    engine::SceneObject& at(engine::Scene& s, const std::string& name, Vec3 p = Vec3(0.0f)) {
        auto& o = s.create(name);
        o.local.position = p;
        return o;
    }
    engine::Image& image(engine::Scene& s, const std::string& name) {
        return at(s, name).add<engine::Image>();
    }
    engine::TextLabel& label(engine::Scene& s, const std::string& name) {
        return at(s, name).add<engine::TextLabel>();
    }

    void build(engine::Scene& s) {
        auto& camera = at(s, "Camera", Vec3(0.0f, 10.0f, -20.0f));
        camera.add<engine::Camera>();
        orbit = &camera.add<frontend::CameraRotateTarget>();

        auto& root = at(s, "Garage");
        root.add<engine::SoundSource>();
        garage = &root.add<VehiclesSelection>();
        auto& g = *garage;
        g.ButtonSound = "button";
        g.backButtonSound = "back";
        g.purchaseButtonSound = "bought";
        g.upgradeButtonSound = "upgraded";
        g.equipButtonSound = "equip";
        g.Coins = {&label(s, "Coins")};
        g.NotEnoughCoins = &at(s, "NotEnoughCoins");
        g.purchasetobuycolors = &at(s, "purchasetobuycolors");
        // Both notices start hidden, so a test that finds one active knows the garage opened it.
        g.NotEnoughCoins->setActive(false);
        g.purchasetobuycolors->setActive(false);
        g.ButtonsLeftRight = {&at(s, "Leftvehicle"), &at(s, "RightVehicle")};
        g.VehiclesWheelPoints = {&at(s, "WheelPoint", Vec3(5.0f, 1.0f, 0.0f))};
        g.LookTowardsWheel = {&at(s, "Wheel", Vec3(1.0f, 0.5f, 1.5f))};
        g.VehiclesBodyPoints = {&at(s, "BodyPoint", Vec3(-5.0f, 3.0f, 0.0f))};
        g.LookTowardsBody = {&at(s, "Body", Vec3(0.0f, 1.0f, 0.0f))};
        g.setpoint = &at(s, "setpoint", Vec3(3.0f, 1.0f, 0.0f));
        g.setpointbody = &at(s, "setpointbody", Vec3(-3.0f, 3.0f, 0.0f));
        // These lists run in parallel: entry k of each belongs to truck k, so a truck needs one
        // entry in all of them.
        for (int k = 0; k < VehiclesSelection::truckCount; ++k) {
            std::string n = std::to_string(k);
            g.Vehicles.push_back(&at(s, "Truck" + n));
            g.VehiclesData.push_back(&at(s, "Data" + n));
            g.PanelsColor.push_back(&at(s, "PanelsColor" + n));
            g.PanelsColorwheel.push_back(&at(s, "PanelsColorwheel" + n));
            // Materials are shared by name through the assets, which lets body(k) and wheels(k)
            // read the colour the garage has painted without going through the garage.
            g.VehiclesBody.push_back(&runtime.assets().material("Body" + n));
            g.VehiclesWheels.push_back(&runtime.assets().material("Wheels" + n));
            vehicle::TruckData figures;
            // Truck 2, for example, gets 116 km/h, a force of 9600 and a grip of 1.06. The steady
            // steps give neighbouring trucks different figures, so a bar filled from the wrong
            // truck can be noticed.
            figures.topSpeedKmh = 100.0f + 8.0f * static_cast<float>(k);
            figures.engineForce = 8000.0f + 800.0f * static_cast<float>(k);
            figures.grip = 1.0f + 0.03f * static_cast<float>(k);
            g.figures.push_back(figures);
            // The reference is to the garage's own list, so the bars pushed here are the ones it
            // fills. Their order is speed, acceleration, handling, and fill() relies on it.
            auto& bars = *g.statBars(k);
            for (int b = 0; b < 3; ++b) {
                auto& bar = image(s, "Bar" + n + "_" + std::to_string(b));
                bar.fillAmount = baseFill;
                bars.push_back(&bar);
            }
        }
        for (int c = 1; c <= VehiclesSelection::colourCount; ++c) {
            // The palette materials are separate from the trucks' own, so painting a truck can be
            // told from changing the palette.
            g.colors.push_back(&runtime.assets().material("Paint" + std::to_string(c), bodyColour(c)));
            g.colorswheel.push_back(
                &runtime.assets().material("WheelPaint" + std::to_string(c), wheelColour(c)));
        }
        g.BuyButtonColor = &at(s, "BuyButtonColor");
        g.BuyButtonColorwheel = &at(s, "BuyButtonColorwheel");
        g.AmountOfColorText = &label(s, "AmountOfColorText");
        g.AmountOfColorTextwheel = &label(s, "AmountOfColorTextwheel");
        g.CoinImage = &image(s, "CoinImage");
        g.CoinImagewheel = &image(s, "CoinImagewheel");
        g.PurchaseBack = &image(s, "PurchaseBack");
        g.PurchaseBackwheel = &image(s, "PurchaseBackwheel");
        g.UpgradeAmounttext = &label(s, "UpgradeAmounttext");
        g.UpgradeImages = {&image(s, "UpgradeButton"), &image(s, "UpgradeIcon")};
        g.PurchasedImages = {&image(s, "BuyButton"), &image(s, "BuyIcon")};
        g.PurhcasedAmounttext = &label(s, "PurhcasedAmounttext");
        auto& go = at(s, "GoButton");
        go.add<engine::UiRect>();
        g.GoButtonOfVehicleSelection = &go.add<engine::Button>();
    }

    // Loads the garage and runs its first frame.
    void startGarage() {
        // The garage is the only scene this fixture registers, so its index is 0.
        load(0);
        frames(1);
    }
    void setCoins(int n) { runtime.prefs().setInt(state::keys::Coins, n); }
    int coins() { return runtime.prefs().getInt(state::keys::Coins); }
    int key(const std::string& k) { return runtime.prefs().getInt(k); }
    bool active(const std::string& name) { return runtime.findByName(name)->activeSelf(); }
    // Asks the component, not its object, whether it is on: a label can be switched off while its
    // object stays active. The named object must carry a component of type T.
    template <class T>
    bool enabled(const std::string& name) {
        return runtime.findByName(name)->get<T>()->enabled();
    }
    bool imageOn(const std::string& name) { return enabled<engine::Image>(name); }
    bool labelOn(const std::string& name) { return enabled<engine::TextLabel>(name); }
    std::string text(const std::string& name) {
        return runtime.findByName(name)->get<engine::TextLabel>()->text;
    }
    // Truck k's speed, acceleration or handling bar as shown, and as its figures say it
    // should be at an upgrade level.
    float fill(int k, int bar = 0) {
        return (*garage->statBars(k))[static_cast<std::size_t>(bar)]->fillAmount;
    }
    // Expected values come from the same figures and the same truckStats function that tests can
    // call for any level, so no bar lengths are written out by hand.
    frontend::TruckStats stats(int k, int level) {
        return frontend::truckStats(garage->figures[static_cast<std::size_t>(k)], level);
    }
    Vec4 body(int k) { return runtime.assets().material("Body" + std::to_string(k)).color; }
    Vec4 wheels(int k) { return runtime.assets().material("Wheels" + std::to_string(k)).color; }
    engine::SceneObject& camera() { return *runtime.findByName("Camera"); }
    // The price tag of a paint panel: amount, coin icon and background, shown together.
    bool bodyTagShown() {
        return labelOn("AmountOfColorText") && imageOn("CoinImage") && imageOn("PurchaseBack");
    }
    // Not the opposite of bodyTagShown(): if only some of the three parts are on, both return
    // false, so a half-switched tag fails either check.
    bool bodyTagHidden() {
        return !labelOn("AmountOfColorText") && !imageOn("CoinImage") && !imageOn("PurchaseBack");
    }
    bool wheelTagShown() {
        return labelOn("AmountOfColorTextwheel") && imageOn("CoinImagewheel") && imageOn("PurchaseBackwheel");
    }

    // Set by build() and null until the scene is loaded. The scene's objects own the components;
    // these pointers only refer to them.
    VehiclesSelection* garage = nullptr;
    frontend::CameraRotateTarget* orbit = nullptr;
};

}  // namespace frontend_menu_tests
