/*
 * Runs the garage screen, with coins, ownership, upgrade levels and paint kept in the preference
 * store. The button handlers mostly change Counter, CounterUpgrade_ or the store, and the next
 * onUpdate redraws the screen from them. The stat bars are the exception: showStats fills them at
 * start and again after an upgrade. CounterUpgrade_ chooses between the showroom and the two paint
 * views, which move the camera themselves. onStart has to run before the first update, because it
 * records the wheel point's position that the showroom view puts back.
 */
#include "frontend/VehiclesSelection.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/CameraRotateTarget.h"
#include "frontend/TruckStats.h"
#include "frontend/Widgets.h"
#include "state/Coins.h"
#include "state/Keys.h"

namespace frontend {

namespace {

void enableAll(const VehiclesSelection::Images& images, bool on) {
    for (const auto& image : images) enable(image, on);
}

void setText(const engine::Ref<engine::TextLabel>& label, int value) {
    if (auto* l = label.get()) l->text = std::to_string(value);
}

}  // namespace

void VehiclesSelection::describe(engine::Describe<VehiclesSelection>& d) {
    d.name("VehiclesSelection");
    d.links("Vehicles", &VehiclesSelection::Vehicles);
    d.links("ButtonsLeftRight", &VehiclesSelection::ButtonsLeftRight);
    d.links("VehiclesWheelPoints", &VehiclesSelection::VehiclesWheelPoints);
    d.links("LookTowardsWheel", &VehiclesSelection::LookTowardsWheel);
    d.links("VehiclesBodyPoints", &VehiclesSelection::VehiclesBodyPoints);
    d.links("LookTowardsBody", &VehiclesSelection::LookTowardsBody);
    d.links("VehiclesData", &VehiclesSelection::VehiclesData);
    d.links("PanelsColor", &VehiclesSelection::PanelsColor);
    d.links("PanelsColorwheel", &VehiclesSelection::PanelsColorwheel);
    d.links("UpgradeImages", &VehiclesSelection::UpgradeImages);
    d.links("PurchasedImages", &VehiclesSelection::PurchasedImages);
    d.link("NotEnoughCoins", &VehiclesSelection::NotEnoughCoins);
    d.link("purchasetobuycolors", &VehiclesSelection::purchasetobuycolors);
    d.link("setpoint", &VehiclesSelection::setpoint);
    d.link("setpointbody", &VehiclesSelection::setpointbody);
    d.link("BuyButtonColor", &VehiclesSelection::BuyButtonColor);
    d.link("BuyButtonColorwheel", &VehiclesSelection::BuyButtonColorwheel);
    d.link("AmountOfColorText", &VehiclesSelection::AmountOfColorText);
    d.link("AmountOfColorTextwheel", &VehiclesSelection::AmountOfColorTextwheel);
    d.link("UpgradeAmounttext", &VehiclesSelection::UpgradeAmounttext);
    d.link("PurhcasedAmounttext", &VehiclesSelection::PurhcasedAmounttext);
    d.link("CoinImage", &VehiclesSelection::CoinImage);
    d.link("CoinImagewheel", &VehiclesSelection::CoinImagewheel);
    d.link("PurchaseBack", &VehiclesSelection::PurchaseBack);
    d.link("PurchaseBackwheel", &VehiclesSelection::PurchaseBackwheel);
    d.links("Coins", &VehiclesSelection::Coins);
    d.link("CameraMovingTarget", &VehiclesSelection::CameraMovingTarget);
    d.link("GoButtonOfVehicleSelection", &VehiclesSelection::GoButtonOfVehicleSelection);
    d.links("VehicleDataUpgrade1", &VehiclesSelection::VehicleDataUpgrade1);
    d.links("VehicleDataUpgrade2", &VehiclesSelection::VehicleDataUpgrade2);
    d.links("VehicleDataUpgrade3", &VehiclesSelection::VehicleDataUpgrade3);
    d.links("VehicleDataUpgrade4", &VehiclesSelection::VehicleDataUpgrade4);
    d.links("VehicleDataUpgrade5", &VehiclesSelection::VehicleDataUpgrade5);
    d.links("VehicleDataUpgrade6", &VehiclesSelection::VehicleDataUpgrade6);
    d.links("VehicleDataUpgrade7", &VehiclesSelection::VehicleDataUpgrade7);
    d.op("Leftvehicle", &VehiclesSelection::Leftvehicle);
    d.op("RightVehicle", &VehiclesSelection::RightVehicle);
    d.op("PurchasedVehicles", &VehiclesSelection::PurchasedVehicles);
    d.op("UpgradeVehicleSpeed", &VehiclesSelection::UpgradeVehicleSpeed);
    d.op("ColorPanelClick", &VehiclesSelection::ColorPanelClick);
    d.op("ColorPanelClickWheel", &VehiclesSelection::ColorPanelClickWheel);
    d.op("PurchaseColor", &VehiclesSelection::PurchaseColor);
    d.op("PurchaseColorwheel", &VehiclesSelection::PurchaseColorwheel);
    d.op("CloseColorPanel", &VehiclesSelection::CloseColorPanel);
    d.op("CloseColorPanelwheel", &VehiclesSelection::CloseColorPanelwheel);
    d.op("Dialogoff", &VehiclesSelection::Dialogoff);
}

// Gives null for a negative k as well as for one past the last truck, so callers must test the
// result.
VehiclesSelection::Images* VehiclesSelection::statBars(int k) {
    Images* bars[truckCount] = {&VehicleDataUpgrade1, &VehicleDataUpgrade2, &VehicleDataUpgrade3,
                                &VehicleDataUpgrade4, &VehicleDataUpgrade5, &VehicleDataUpgrade6,
                                &VehicleDataUpgrade7};
    return k >= 0 && k < truckCount ? bars[k] : nullptr;
}

void VehiclesSelection::onStart() {
    auto& prefs = runtime().prefs();
    Counter = prefs.getInt(state::keys::Counter);
    // An empty garage counts as one truck, so a stored 0 passes the check without a warning. With
    // seven trucks, 0 to 6 pass and a stored 7 falls back to 0.
    int count = std::max(1, static_cast<int>(Vehicles.size()));
    if (Counter < 0 || Counter >= count) {
        engine::log::warning("Stored garage truck " + std::to_string(Counter) +
                             " is not in the garage; showing truck 0");
        Counter = 0;
    }
    CounterUpgrade_ = showroom;
    ValueOfColorChange_ = 0;
    ValueOfColorChangewheel_ = 0;
    CameraMovingTarget = runtime().findFirst<CameraRotateTarget>();
    // Must be read before paintView starts to slide this point towards setpoint; showroomView
    // returns the point to this position.
    if (auto* point = entry(VehiclesWheelPoints, 0)) getpositionofwheelfirst_ = point->position();

    for (const auto& panel : PanelsColor) show(panel.get(), false);
    for (const auto& panel : PanelsColorwheel) show(panel.get(), false);
    enableAll(UpgradeImages, false);
    enableAll(PurchasedImages, false);
    enable(CoinImage, false);
    enable(PurchaseBack, false);
    enable(CoinImagewheel, false);
    enable(PurchaseBackwheel, false);
    enable(AmountOfColorText, false);
    show(BuyButtonColor.get(), false);
    show(BuyButtonColorwheel.get(), false);
    enable(AmountOfColorTextwheel, false);

    // Start is the mark that the defaults were written, so any value other than 1 writes them
    // again, coins included.
    if (prefs.getInt(state::keys::Start) != 1) writeFirstRunDefaults();

    for (int k = 0; k < truckCount; ++k) showStats(k);
}

// Does nothing for a truck without bars or without an entry in figures, which leaves its bars as
// they were.
void VehiclesSelection::showStats(int k) {
    Images* bars = statBars(k);
    if (!bars || k >= static_cast<int>(figures.size())) return;
    const TruckStats s =
        truckStats(figures[static_cast<std::size_t>(k)], runtime().prefs().getInt(state::keys::Upgrade(k)));
    // The bars come in threes, so bar i takes fill i % 3: bars 0 and 3 both show speed, bars 1 and
    // 4 acceleration.
    const float fills[] = {s.speed, s.acceleration, s.handling};
    for (std::size_t i = 0; i < bars->size(); ++i)
        if (auto* image = (*bars)[i].get()) image->fillAmount = fills[i % std::size(fills)];
}

void VehiclesSelection::writeFirstRunDefaults() {
    auto& prefs = runtime().prefs();
    prefs.setInt(state::keys::Coins, 1000);
    // The paint keys number trucks from 1, while Car and Upgrade count from 0. Truck index 1 is
    // therefore number 2 here and starts with body colour 3.
    const int bodies[truckCount] = {1, 3, 5, 2, 3, 4, 5};
    for (int n = 1; n <= truckCount; ++n) prefs.setInt(state::keys::CarColor(n), bodies[n - 1]);
    // The starting body colour is also recorded as owned, so a truck never starts out wearing
    // paint it does not own. The wheels get the same with colour 1.
    for (int n = 1; n <= truckCount; ++n) prefs.setInt(state::keys::BodyColourOwned(bodies[n - 1], n), 1);
    for (int n = 1; n <= truckCount; ++n) prefs.setInt(state::keys::WheelColourOwned(1, n), 1);
    for (int n = 1; n <= truckCount; ++n) prefs.setInt(state::keys::CarColorwheel(n), 1);
    // Only the first truck is owned at the start; showOffer puts the others up for sale.
    prefs.setInt(state::keys::Car(0), 1);
    prefs.setInt(state::keys::Start, 1);
    // a failed save is logged and stays pending for the next one
    (void)prefs.save();
}

// Reads the store afresh on each update, so a purchase needs no redraw of its own. The price
// labels are written even while hidden, and show 0 when no colour is picked.
void VehiclesSelection::onUpdate() {
    auto& prefs = runtime().prefs();
    int coins = prefs.getInt(state::keys::Coins);
    for (const auto& label : Coins) setText(label, coins);
    setText(AmountOfColorText, colourPrice(ValueOfColorChange_));
    setText(AmountOfColorTextwheel, colourPrice(ValueOfColorChangewheel_));

    for (int k = 0; k < static_cast<int>(Vehicles.size()); ++k) {
        // The shown truck's paint panels are left alone here, since they may be open; those of the
        // other trucks are closed.
        if (k == Counter) {
            show(entry(Vehicles, k), true);
            show(entry(VehiclesData, k), true);
            if (auto* cam = CameraMovingTarget.get()) cam->target = entry(Vehicles, k);
        } else {
            show(entry(Vehicles, k), false);
            show(entry(VehiclesData, k), false);
            show(entry(PanelsColor, k), false);
            show(entry(PanelsColorwheel, k), false);
        }
    }

    // Any value other than the two paint views counts as the showroom.
    if (CounterUpgrade_ == wheelView || CounterUpgrade_ == bodyView)
        paintView(CounterUpgrade_);
    else
        showroomView();
}

void VehiclesSelection::paintView(int mode) {
    bool wheel = mode == wheelView;
    engine::SceneObject* point = entry(wheel ? VehiclesWheelPoints : VehiclesBodyPoints, 0);
    engine::SceneObject* look = entry(wheel ? LookTowardsWheel : LookTowardsBody, 0);
    engine::SceneObject* goal = (wheel ? setpoint : setpointbody).get();

    // The target component is switched off while the lines below place the camera, and
    // showroomView switches it on again.
    enable(CameraMovingTarget, false);
    for (const auto& b : ButtonsLeftRight) show(b.get(), false);
    if (auto* cam = CameraMovingTarget.get()) {
        engine::SceneObject& camera = cam->object();
        if (point) {
            // The camera covers this share of the remaining distance: a 0.02 second frame moves it
            // 2 percent closer. The upper limit of 1 keeps a very long frame from carrying it past
            // the point.
            float share = std::clamp(runtime().time().delta, 0.0f, 1.0f);
            camera.setPosition(glm::mix(camera.position(), point->position(), share));
        }
        // Worked out after the move, so that the camera faces the look target from its new
        // position.
        if (look) camera.setRotation(engine::lookRotation(look->position() - camera.position()));
    }
    // The point itself also slides, a tenth of the remaining way per update, so the camera follows
    // a moving goal.
    if (point && goal) point->setPosition(glm::mix(point->position(), goal->position(), 0.1f));
    enableAll(PurchasedImages, false);
    enable(UpgradeAmounttext, false);
    enableAll(UpgradeImages, false);
    enable(PurhcasedAmounttext, false);
}

// Undoes what paintView changed: the arrows and the camera target come back, the wheel point
// returns to its recorded position, and the paint panels and price tags are hidden. It runs on
// every showroom update, so anything shown from that list elsewhere is hidden again.
void VehiclesSelection::showroomView() {
    for (const auto& b : ButtonsLeftRight) show(b.get(), true);
    enable(CameraMovingTarget, true);
    if (auto* point = entry(VehiclesWheelPoints, 0)) point->setPosition(getpositionofwheelfirst_);

    for (const auto& panel : PanelsColor) show(panel.get(), false);
    for (const auto& panel : PanelsColorwheel) show(panel.get(), false);
    show(BuyButtonColor.get(), false);
    show(BuyButtonColorwheel.get(), false);
    enable(AmountOfColorText, false);
    enable(AmountOfColorTextwheel, false);
    enable(CoinImage, false);
    enable(PurchaseBack, false);
    enable(CoinImagewheel, false);
    enable(PurchaseBackwheel, false);

    putStoredPaint(Counter);
    showOffer(Counter);
}

// Shows either the upgrade offer or the purchase offer, never both. The go button works only for
// an owned truck.
void VehiclesSelection::showOffer(int k) {
    auto& prefs = runtime().prefs();
    auto* go = GoButtonOfVehicleSelection.get();
    if (prefs.getInt(state::keys::Car(k)) == 1) {
        enableAll(PurchasedImages, false);
        enable(PurhcasedAmounttext, false);
        if (go) go->interactable = true;
        int level = prefs.getInt(state::keys::Upgrade(k));
        // Level 2 is the top and has no price, so the offer disappears there. For truck index 2
        // the price is 3 * 1000 = 3000 at level 0 and 3 * 2000 = 6000 at level 1.
        bool offered = level == 0 || level == 1;
        if (offered) setText(UpgradeAmounttext, upgradePrice(k, level));
        enable(UpgradeAmounttext, offered);
        enableAll(UpgradeImages, offered);
    } else {
        enable(UpgradeAmounttext, false);
        enableAll(UpgradeImages, false);
        enableAll(PurchasedImages, true);
        if (go) go->interactable = false;
        setText(PurhcasedAmounttext, truckPrice(k));
        enable(PurhcasedAmounttext, true);
    }
}

void VehiclesSelection::play(const engine::SoundClip& clip) {
    if (auto* source = get<engine::SoundSource>()) source->playOneShot(clip);
}

// Shared by refusals with different dialogs, which is why Dialogoff hides both. The delayed call
// finds it by the name registered in describe.
void VehiclesSelection::refuse(engine::Ref<engine::SceneObject>& dialog) {
    show(dialog.get(), true);
    callAfter("Dialogoff", 2.0f);
    runtime().platform().vibrate();
    play(backButtonSound);
}

// Stops at the first truck instead of wrapping round; the click sounds even when nothing moves.
void VehiclesSelection::Leftvehicle() {
    if (Counter > 0) --Counter;
    play(ButtonSound);
}

void VehiclesSelection::RightVehicle() {
    // The size is cast to int before 1 is taken off, so an empty list gives -1 and Counter stays
    // put. Unsigned arithmetic would wrap to a huge number.
    if (Counter >= 0 && Counter < static_cast<int>(Vehicles.size()) - 1) ++Counter;
    play(ButtonSound);
}

void VehiclesSelection::PurchasedVehicles() {
    auto& prefs = runtime().prefs();
    // The call is both the test and the payment, so ownership is written only after it succeeds.
    // Truck index 2 costs 3 * 2000 = 6000.
    if (!state::spendCoins(prefs, truckPrice(Counter))) {
        refuse(NotEnoughCoins);
        return;
    }
    prefs.setInt(state::keys::Car(Counter), 1);
    // a failed save is logged and stays pending for the next one
    (void)prefs.save();
    play(purchaseButtonSound);
}

void VehiclesSelection::UpgradeVehicleSpeed() {
    auto& prefs = runtime().prefs();
    int k = Counter;
    int level = prefs.getInt(state::keys::Upgrade(k));
    // 2 is the top; a stored value outside 0..2 is treated as the top too
    if (level != 0 && level != 1) return;
    // The price depends on the level before the upgrade, so level is read once and used for both
    // the price and the new stored value.
    if (!state::spendCoins(prefs, upgradePrice(k, level))) {
        refuse(NotEnoughCoins);
        return;
    }
    prefs.setInt(state::keys::Upgrade(k), level + 1);
    // a failed save is logged and stays pending for the next one
    (void)prefs.save();
    play(upgradeButtonSound);
    // onUpdate does not refill the bars, so it is done here, after the new level is stored,
    // because showStats reads it back from the store.
    showStats(k);
}

// Only stores the mode; onUpdate switches the view. Going back to the showroom also resets the
// camera's height, which paintView may have changed while moving to its point.
void VehiclesSelection::UpgradeVehicle(int GetValue) {
    CounterUpgrade_ = GetValue;
    if (GetValue == showroom) setCameraHeight(showroomCameraHeight);
    play(ButtonSound);
}

// Changes the height alone and keeps the camera's x and z.
void VehiclesSelection::setCameraHeight(float y) {
    if (auto* cam = CameraMovingTarget.get()) {
        engine::Vec3 p = cam->object().position();
        p.y = y;
        cam->object().setPosition(p);
    }
}

void VehiclesSelection::Dialogoff() {
    show(NotEnoughCoins.get(), false);
    show(purchasetobuycolors.get(), false);
}

}  // namespace frontend
