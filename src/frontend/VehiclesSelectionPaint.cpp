/*
 * Previews, equips and sells body and wheel colours for the truck at Counter. The click handlers
 * do no more than pick a PaintSide, the panels, palette, widgets and key functions of one side, so
 * both sides run through the same openPanel, tapColour, buyColour and closePanel. A tap repaints
 * the truck at once and leaves the colour in the side's tapped field; buying reads that field, so
 * a tap has to come first. Equipped and owned colours live in the prefs, from which putStoredPaint
 * paints a truck again.
 */
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/VehiclesSelection.h"
#include "frontend/Widgets.h"
#include "state/Coins.h"
#include "state/Keys.h"

// The paint shop half of the garage: colour panels, previews, equipping and buying paint.
namespace frontend {

namespace {

engine::Material* material(const VehiclesSelection::Materials& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)];
}

bool validColour(int colour) { return colour >= 1 && colour <= VehiclesSelection::colourCount; }

// Gives truck material `target` the colour of palette entry `colour` − 1.
void paint(engine::Material* target, const VehiclesSelection::Materials& palette, int colour) {
    // Colours count from 1 and palette entries from 0, so colour 3 reads entry 2. A colour out of
    // range, a short palette or a missing material leaves the target as it was.
    engine::Material* source = validColour(colour) ? material(palette, colour - 1) : nullptr;
    if (target && source) target->color = source->color;
}

}  // namespace

// The values go in by position: the side's own panels first, then the other side's, which
// openPanel hides. wheelSide has to keep the same order with the two panel lists swapped.
VehiclesSelection::PaintSide VehiclesSelection::bodySide() {
    return {PanelsColor,
            PanelsColorwheel,
            VehiclesBody,
            colors,
            BuyButtonColor,
            AmountOfColorText,
            CoinImage,
            PurchaseBack,
            ValueOfColorChange_,
            &state::keys::CarColor,
            &state::keys::BodyColourOwned};
}

VehiclesSelection::PaintSide VehiclesSelection::wheelSide() {
    return {PanelsColorwheel,
            PanelsColor,
            VehiclesWheels,
            colorswheel,
            BuyButtonColorwheel,
            AmountOfColorTextwheel,
            CoinImagewheel,
            PurchaseBackwheel,
            ValueOfColorChangewheel_,
            &state::keys::CarColorwheel,
            &state::keys::WheelColourOwned};
}

void VehiclesSelection::ColorPanelClick() { openPanel(bodySide()); }
void VehiclesSelection::ColorPanelClickWheel() { openPanel(wheelSide()); }
void VehiclesSelection::VehicleColorGet(int GetValue) { tapColour(bodySide(), GetValue); }
void VehiclesSelection::VehicleColorGetWheel(int GetValue) { tapColour(wheelSide(), GetValue); }
void VehiclesSelection::PurchaseColor() { buyColour(bodySide()); }
void VehiclesSelection::PurchaseColorwheel() { buyColour(wheelSide()); }
void VehiclesSelection::CloseColorPanel() { closePanel(bodySide()); }
void VehiclesSelection::CloseColorPanelwheel() { closePanel(wheelSide()); }

void VehiclesSelection::showPriceTag(PaintSide& side, bool on) {
    enable(side.amount, on);
    enable(side.coinImage, on);
    enable(side.purchaseBack, on);
}

// `k` counts trucks from 0 as the material lists do, while the paint keys count from 1: truck 0 is
// stored under CarColor(1).
void VehiclesSelection::putStoredPaint(int k) {
    auto& prefs = runtime().prefs();
    paint(material(VehiclesBody, k), colors, prefs.getInt(state::keys::CarColor(k + 1)));
    paint(material(VehiclesWheels, k), colorswheel, prefs.getInt(state::keys::CarColorwheel(k + 1)));
}

void VehiclesSelection::openPanel(PaintSide side) {
    show(entry(side.panels, Counter), true);
    show(entry(side.otherPanels, Counter), false);
    play(ButtonSound);
}

void VehiclesSelection::closePanel(PaintSide side) {
    // Panels of all trucks are hidden, not just the one at Counter, so none stays open whichever
    // truck was showing when it was opened.
    for (const auto& panel : side.panels) show(panel.get(), false);
    show(side.buyButton.get(), false);
    CounterUpgrade_ = showroom;
    setCameraHeight(showroomCameraHeight);
    play(backButtonSound);
    showPriceTag(side, false);
}

void VehiclesSelection::tapColour(PaintSide side, int colour) {
    if (!validColour(colour)) {
        // a colour button wired with a wrong number: leave paint, price and keys alone
        engine::log::error("Colour button passes " + std::to_string(colour) + "; colours are 1 to 5");
        return;
    }
    auto& prefs = runtime().prefs();
    int truckNumber = Counter + 1;
    // Painted before ownership is looked up: an unowned colour shows as a preview, and its stored
    // key stays untouched until it is bought.
    paint(material(side.materials, Counter), side.palette, colour);
    bool owned = prefs.getInt(side.ownedKey(colour, truckNumber)) == 1;
    // An owned colour is equipped by the tap itself, free of charge. The second test lets the
    // equipped colour pass even where no owned flag is stored for it.
    if (owned || prefs.getInt(side.equippedKey(truckNumber)) == colour) {
        show(side.buyButton.get(), false);
        prefs.setInt(side.equippedKey(truckNumber), colour);
        // a failed save is logged and stays pending for the next one
        (void)prefs.save();
        showPriceTag(side, false);
    } else {
        show(side.buyButton.get(), true);
        showPriceTag(side, true);
    }
    // Remembered for owned colours too; buyColour then finds the colour already equipped and takes
    // no coins.
    side.tapped = colour;
    play(equipButtonSound);
}

void VehiclesSelection::buyColour(PaintSide side) {
    int colour = side.tapped;
    // nothing tapped yet during this visit: nothing to buy
    if (!validColour(colour)) return;
    auto& prefs = runtime().prefs();
    int truckNumber = Counter + 1;
    // The truck's own key takes Counter from 0, unlike the paint keys, which take truckNumber from
    // 1.
    if (prefs.getInt(state::keys::Car(Counter)) != 1) {
        refuse(purchasetobuycolors);
        return;
    }
    // After a purchase the colour is equipped, so a second click on the buy button ends here and
    // is not charged again.
    if (prefs.getInt(side.equippedKey(truckNumber)) == colour) return;
    // Last of the checks, because it takes the coins: nothing after it may turn the purchase down.
    if (!state::spendCoins(prefs, colourPrice(colour))) {
        refuse(NotEnoughCoins);
        return;
    }
    prefs.setInt(side.equippedKey(truckNumber), colour);
    prefs.setInt(side.ownedKey(colour, truckNumber), 1);
    // a failed save is logged and stays pending for the next one
    (void)prefs.save();
    show(side.buyButton.get(), false);
    showPriceTag(side, false);
    play(purchaseButtonSound);
}

}  // namespace frontend
