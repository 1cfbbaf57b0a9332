/*
 * Builds the garage's widgets and wires them to a VehiclesSelection, which does the work when they
 * are used. buildGarageScreen creates the objects from back to front, binds the buttons to the
 * garage and stores the objects the garage works on in its lists and links. Lists with an entry
 * per truck are filled in truck order, so an index means the same truck in each. A paint panel
 * offers the colours, and the price tag beside it carries the buy button. coinLabel also serves
 * the menu's other screens.
 */
#include "scenes/GarageScreen.h"

#include "frontend/CameraRotateTarget.h"
#include "frontend/VehiclesSelection.h"
#include "scenes/TruckModel.h"
#include "scenes/UiKit.h"
#include "state/Trucks.h"

namespace scenes {

using engine::Vec2;
using frontend::VehiclesSelection;
namespace colour = ui::colour;

namespace {

// The paint panels' place at the left of the screen: left edge and width.
constexpr float paintPanelLeft = 390.0f, paintPanelWidth = 300.0f;
// The right edge, 690, is what the price tags are placed from, so they follow when the panel is
// moved or widened.
constexpr float paintPanelRight = paintPanelLeft + paintPanelWidth;

// Builds one truck's panel for either the body or the wheels. It must be called in truck order for
// each kind, since the panel is appended to the garage's list and k is not stored anywhere else.
void buildPaintPanel(engine::Scene& s, engine::SceneObject& parent, VehiclesSelection& garage, int k,
                     bool wheels) {
    std::string n = std::to_string(k);
    auto& p = ui::panel(s, &parent, (wheels ? "PanelsColorwheel" : "PanelsColor") + n, ui::left,
                        {paintPanelLeft, 20}, {paintPanelWidth, 470})
                  .object();
    ui::label(s, &p, "Title", ui::top, {0, 15}, {280, 40}, wheels ? "Wheel paint" : "Body paint", 28);
    // Colours count from 1, and that number is what the garage receives. Buttons are 64 apart and
    // 54 high: colour 1 starts at 60, colour 5 ends at 370, and Done starts at 394, so a sixth
    // colour would need a taller panel.
    for (int c = 1; c <= VehiclesSelection::colourCount; ++c) {
        engine::Vec4 col = wheels ? wheelPaint(c) : bodyPaint(c);
        auto& b = ui::button(s, &p, (wheels ? "VehicleColorGetWheel" : "VehicleColorGet") + std::to_string(c),
                             ui::top, {0, 60.0f + 64.0f * static_cast<float>(c - 1)}, {240, 54}, "", col);
        // c is captured by value, as the handler runs long after the loop variable is gone.
        if (wheels)
            b.onClick.bindFn(garage, [c](VehiclesSelection& g) { g.VehicleColorGetWheel(c); });
        else
            b.onClick.bindFn(garage, [c](VehiclesSelection& g) { g.VehicleColorGet(c); });
    }
    auto& close = ui::button(s, &p, wheels ? "CloseColorPanelwheel" : "CloseColorPanel", ui::bottom, {0, -20},
                             {240, 56}, "Done", colour::buttonGrey);
    close.onClick.bind(
        garage, wheels ? &VehiclesSelection::CloseColorPanelwheel : &VehiclesSelection::CloseColorPanel);
    (wheels ? garage.PanelsColorwheel : garage.PanelsColor).push_back(&p);
}

}  // namespace

void buildGarageScreen(engine::Scene& s, engine::SceneObject& canvas, engine::SceneObject& g,
                       engine::SceneObject& back, VehiclesSelection& garage,
                       const std::vector<TruckCard>& trucks) {
    g.setActive(false);
    // The showroom behind the widgets: a finger held on it stops the camera's circling until
    // it lets go. It comes first so that every other widget of the screen lies on top of it.
    auto& dragArea = ui::fill(s, &g, "OnDragIn");
    // Fully transparent, so the showroom stays visible through it.
    dragArea.add<engine::Image>().color = {0, 0, 0, 0};
    auto& drag = dragArea.add<engine::Button>();
    // The camera is looked up at each press and release rather than captured, and without one the
    // gesture does nothing.
    drag.onPress.bindFn(garage, [](VehiclesSelection& v) {
        if (auto* camera = v.CameraMovingTarget.get()) camera->OnDragIn();
    });
    drag.onRelease.bindFn(garage, [](VehiclesSelection& v) {
        if (auto* camera = v.CameraMovingTarget.get()) camera->OnDragout();
    });
    ui::label(s, &g, "Title", ui::top, {0, 20}, {600, 60}, "GARAGE", 44);
    garage.Coins.push_back(&coinLabel(s, g));

    auto& left = ui::button(s, &g, "Leftvehicle", ui::left, {40, 60}, {90, 90}, "<");
    left.onClick.bind(garage, &VehiclesSelection::Leftvehicle);
    auto& right = ui::button(s, &g, "RightVehicle", ui::right, {-40, 60}, {90, 90}, ">");
    right.onClick.bind(garage, &VehiclesSelection::RightVehicle);
    // Objects rather than buttons are handed over, left one first.
    garage.ButtonsLeftRight = {&left.object(), &right.object()};

    for (int k = 0; k < state::truckCount; ++k) {
        // With fewer cards than trucks the panel is still built from a default card, with no name
        // and half-full bars, so that VehiclesData keeps one entry per truck.
        const TruckCard card =
            k < static_cast<int>(trucks.size()) ? trucks[static_cast<std::size_t>(k)] : TruckCard{};
        auto& data =
            ui::panel(s, &g, "VehiclesData" + std::to_string(k), ui::topLeft, {30, 100}, {340, 250}).object();
        ui::label(s, &data, "TruckName", ui::top, {0, 12}, {320, 40}, card.name, 32);
        const std::pair<const char*, float> stats[] = {
            {"Speed", card.speed}, {"Acceleration", card.acceleration}, {"Handling", card.handling}};
        float y = 60;
        auto* list = garage.statBars(k);
        // The three rows start at 60, 120 and 180. The last bar ends at 180 + 28 + 18 = 226,
        // inside the panel's 250.
        for (const auto& [what, value] : stats) {
            ui::label(s, &data, what, ui::topLeft, {15, y}, {310, 26}, what, 22).align =
                engine::TextAlign::Left;
            ui::panel(s, &data, std::string(what) + "Back", ui::topLeft, {15, y + 28}, {310, 18},
                      {1, 1, 1, 0.15f});
            // The bar lies exactly over its dim back plate, and only its fill amount shows the
            // value: 0.5 fills half of the 310 units.
            auto& bar = ui::panel(s, &data, std::string(what) + "Bar", ui::topLeft, {15, y + 28}, {310, 18},
                                  colour::button);
            bar.fillAmount = value;
            // The order speed, acceleration, handling is the same as on the truck list's cards,
            // and must stay so for code that reads the bars by position. A truck without a list
            // keeps the fill set above.
            if (list) list->push_back(&bar);
            y += 60;
        }
        garage.VehiclesData.push_back(&data);
    }

    auto& buy = ui::button(s, &g, "PurchasedVehicles", ui::bottom, {0, -110}, {300, 70}, "Buy truck",
                           colour::buttonGreen);
    buy.onClick.bind(garage, &VehiclesSelection::PurchasedVehicles);
    garage.PurchasedImages.push_back(buy.object().get<engine::Image>());
    // The garage holds the button's image, not the whole button, so the caption is tied to that
    // image to show along with it. This relies on ui::button naming its caption "Text".
    buy.object().child("Text")->add<ui::ShowWith>().source = buy.object().get<engine::Image>();
    garage.PurhcasedAmounttext =
        &ui::label(s, &g, "PurhcasedAmounttext", ui::bottom, {0, -185}, {300, 40}, "", 28, colour::gold);
    auto& upgrade = ui::button(s, &g, "UpgradeVehicleSpeed", ui::bottomRight, {-40, -110}, {300, 70},
                               "Upgrade speed", colour::buttonBlue);
    upgrade.onClick.bind(garage, &VehiclesSelection::UpgradeVehicleSpeed);
    garage.UpgradeImages.push_back(upgrade.object().get<engine::Image>());
    upgrade.object().child("Text")->add<ui::ShowWith>().source = upgrade.object().get<engine::Image>();
    garage.UpgradeAmounttext =
        &ui::label(s, &g, "UpgradeAmounttext", ui::bottomRight, {-40, -185}, {300, 40}, "", 28, colour::gold);

    auto& wheelPaintBtn = ui::button(s, &g, "WheelPaint", ui::topRight, {-30, 90}, {220, 60}, "Paint wheels");
    // The view is chosen before the panel is opened, in both paint handlers.
    wheelPaintBtn.onClick.bindFn(garage, [](VehiclesSelection& v) {
        v.UpgradeVehicle(VehiclesSelection::wheelView);
        v.ColorPanelClickWheel();
    });
    auto& bodyPaintBtn = ui::button(s, &g, "BodyPaint", ui::topRight, {-30, 160}, {220, 60}, "Paint body");
    bodyPaintBtn.onClick.bindFn(garage, [](VehiclesSelection& v) {
        v.UpgradeVehicle(VehiclesSelection::bodyView);
        v.ColorPanelClick();
    });
    for (int k = 0; k < state::truckCount; ++k) {
        buildPaintPanel(s, g, garage, k, false);
        buildPaintPanel(s, g, garage, k, true);
    }
    // Called once for the body and once for the wheels. Both tags have the same place, but each
    // fills its own set of garage links, so the garage can handle them separately.
    auto priceTag = [&](bool wheels) {
        std::string suffix = wheels ? "wheel" : "";
        // beside the paint panel, level with its foot, so neither covers the other
        auto& tag = ui::panel(s, &g, "PurchaseBack" + suffix, ui::left, {paintPanelRight + 20, 190},
                              {300, 130}, {0, 0, 0, 0.6f});
        auto& coin = coinIcon(s, g, "CoinImage" + suffix, ui::left, {paintPanelRight + 40, 160}, 40);
        auto& amount = ui::label(s, &g, "AmountOfColorText" + suffix, ui::left, {paintPanelRight + 90, 160},
                                 {200, 40}, "", 28, colour::gold);
        // Starts 20 units inside the tag's left edge and ends 20 units before its right one: 730
        // to 990 within 710 to 1010.
        auto& b = ui::button(s, &g, wheels ? "PurchaseColorwheel" : "PurchaseColor", ui::left,
                             {paintPanelRight + 40, 220}, {260, 56}, "Buy colour", colour::buttonGreen);
        b.object().child("Text")->add<ui::ShowWith>().source = b.object().get<engine::Image>();
        b.onClick.bind(garage,
                       wheels ? &VehiclesSelection::PurchaseColorwheel : &VehiclesSelection::PurchaseColor);
        if (wheels) {
            garage.PurchaseBackwheel = &tag;
            garage.CoinImagewheel = &coin;
            garage.AmountOfColorTextwheel = &amount;
            garage.BuyButtonColorwheel = &b.object();
        } else {
            garage.PurchaseBack = &tag;
            garage.CoinImage = &coin;
            garage.AmountOfColorText = &amount;
            garage.BuyButtonColor = &b.object();
        }
    };
    priceTag(false);
    priceTag(true);

    auto& done = ui::button(s, &g, "GoButtonOfVehicleSelection", ui::bottomLeft, {40, -30}, {220, 70}, "Done",
                            colour::buttonGreen);
    // leaving from a paint view puts the camera back on its orbit first
    done.onClick.bindFn(garage, [](VehiclesSelection& v) { v.UpgradeVehicle(VehiclesSelection::showroom); });
    // Must follow the handler above, since this is what leaves the screen.
    ui::navigate(done, g, back);
    garage.GoButtonOfVehicleSelection = &done;
    auto& backButton =
        ui::button(s, &g, "BackButton", ui::bottomRight, {-40, -30}, {200, 64}, "Back", colour::buttonGrey);
    // The same order as for Done: camera first, then the way back.
    backButton.onClick.bindFn(garage,
                              [](VehiclesSelection& v) { v.UpgradeVehicle(VehiclesSelection::showroom); });
    ui::navigate(backButton, g, back);
    // Only this one of the two leaving buttons is marked, so cancelling has a single target.
    backButton.cancel = true;

    // Dialogs hang on the canvas rather than on the garage screen, so they lie over the whole menu
    // and do not depend on that screen's active state. They start hidden until the garage shows
    // them.
    auto dialog = [&](const std::string& name, const std::string& text) -> engine::SceneObject& {
        auto& d = ui::panel(s, &canvas, name, ui::centre, {0, 0}, {560, 160}, colour::dialog).object();
        ui::label(s, &d, "Text", ui::centre, {0, 0}, {540, 60}, text, 32);
        d.setActive(false);
        return d;
    };
    garage.NotEnoughCoins = &dialog("NotEnoughCoins", "Not enough coins!");
    garage.purchasetobuycolors = &dialog("purchasetobuycolors", "Buy this truck first");
    garage.ButtonSound = "click";
    garage.backButtonSound = "back";
    garage.purchaseButtonSound = "purchase";
    garage.upgradeButtonSound = "upgrade";
    garage.equipButtonSound = "equip";
}

engine::Image& coinIcon(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                        Vec2 pos, float side) {
    auto& coin = ui::panel(s, &parent, name, anchor, pos, {side, side}, colour::gold);
    coin.sprite = engine::sprites::coin;
    return coin;
}

// The label is a sibling of the badge, created after it with the same place and size, so the text
// lies on top. It reads "0" until someone writes the balance, so the caller has to pass the
// returned label to whatever keeps it up to date.
engine::TextLabel& coinLabel(engine::Scene& s, engine::SceneObject& parent) {
    auto& badge = ui::panel(s, &parent, "CoinBadge", ui::topRight, {-20, 20}, {220, 50}, {0, 0, 0, 0.5f});
    coinIcon(s, badge.object(), "CoinIcon", ui::left, {12, 0}, 30);
    return ui::label(s, &parent, "Coinstext", ui::topRight, {-20, 20}, {220, 50}, "0", 30, colour::gold);
}

}  // namespace scenes
