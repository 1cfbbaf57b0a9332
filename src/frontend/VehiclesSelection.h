#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "state/CrossScene.h"
#include "state/Trucks.h"
#include "vehicle/TruckCatalog.h"

namespace engine {
class Button;
class Image;
struct Material;
class SceneObject;
class TextLabel;
}  // namespace engine

namespace frontend {

class CameraRotateTarget;

// The garage showroom and its paint shop: browse, buy and upgrade the seven garage trucks,
// and paint their bodies and wheels. The shown truck stays on the class (state).
class VehiclesSelection : public engine::ComponentOf<VehiclesSelection>, public state::VehiclesSelection {
public:
    static void describe(engine::Describe<VehiclesSelection>& d);

    using Objects = engine::Links<engine::SceneObject>;
    using Images = engine::Links<engine::Image>;
    using Materials = std::vector<engine::Material*>;

    engine::Links<engine::TextLabel> Coins;
    Objects Vehicles;
    engine::Ref<engine::SceneObject> NotEnoughCoins;
    engine::Ref<engine::SceneObject> purchasetobuycolors;
    engine::Ref<CameraRotateTarget> CameraMovingTarget;
    Objects ButtonsLeftRight;
    Objects VehiclesWheelPoints;
    Objects LookTowardsWheel;
    Objects VehiclesBodyPoints;
    Objects LookTowardsBody;
    Objects VehiclesData;
    engine::Ref<engine::SceneObject> setpoint;
    engine::Ref<engine::SceneObject> setpointbody;
    Images VehicleDataUpgrade1, VehicleDataUpgrade2, VehicleDataUpgrade3, VehicleDataUpgrade4,
        VehicleDataUpgrade5, VehicleDataUpgrade6, VehicleDataUpgrade7;
    // The garage trucks' driving figures, which their stat bars show with the bought
    // upgrades: each VehicleDataUpgrade list holds speed, acceleration and handling bars, in
    // threes, the garage's and the truck list's, so that an upgrade lengthens both.
    std::vector<vehicle::TruckData> figures;
    Objects PanelsColor;
    Objects PanelsColorwheel;
    Materials VehiclesBody;
    Materials VehiclesWheels;
    Materials colors;
    Materials colorswheel;
    engine::Ref<engine::SceneObject> BuyButtonColor;
    engine::Ref<engine::SceneObject> BuyButtonColorwheel;
    engine::Ref<engine::TextLabel> AmountOfColorText;
    engine::Ref<engine::TextLabel> AmountOfColorTextwheel;
    engine::SoundClip ButtonSound, backButtonSound, purchaseButtonSound, upgradeButtonSound, equipButtonSound;
    engine::Ref<engine::Image> CoinImage;
    engine::Ref<engine::Image> CoinImagewheel;
    engine::Ref<engine::Image> PurchaseBack;
    engine::Ref<engine::Image> PurchaseBackwheel;
    engine::Ref<engine::TextLabel> UpgradeAmounttext;
    Images UpgradeImages;
    Images PurchasedImages;
    engine::Ref<engine::TextLabel> PurhcasedAmounttext;
    engine::Ref<engine::Button> GoButtonOfVehicleSelection;

    static constexpr int truckCount = state::truckCount;
    static constexpr int colourCount = 5;
    static constexpr float showroomCameraHeight = 10.0f;

    // View modes
    static constexpr int showroom = 0;
    static constexpr int wheelView = 1;
    static constexpr int bodyView = 2;

    static int truckPrice(int k) { return (k + 1) * 2000; }
    // Price of the next upgrade from level `level` (0 or 1).
    static int upgradePrice(int k, int level) { return (k + 1) * (level == 0 ? 1000 : 2000); }
    static int colourPrice(int colour) { return colour * 100; }

    void onStart() override;
    void onUpdate() override;

    // Garage buttons
    void Leftvehicle();
    void RightVehicle();
    void PurchasedVehicles();
    void UpgradeVehicleSpeed();
    void UpgradeVehicle(int GetValue);

    // Paint shop buttons
    void ColorPanelClick();
    void ColorPanelClickWheel();
    void VehicleColorGet(int GetValue);
    void VehicleColorGetWheel(int GetValue);
    void PurchaseColor();
    void PurchaseColorwheel();
    void CloseColorPanel();
    void CloseColorPanelwheel();

    // Called by name
    void Dialogoff();

    int CounterUpgrade() const { return CounterUpgrade_; }
    int ValueOfColorChange() const { return ValueOfColorChange_; }
    int ValueOfColorChangewheel() const { return ValueOfColorChangewheel_; }
    engine::Vec3 getpositionofwheelfirst() const { return getpositionofwheelfirst_; }

    // The stat bars of truck k, null for a truck past the seventh.
    Images* statBars(int k);
    // Fills truck k's stat bars from its figures and its stored upgrade level.
    void showStats(int k);

private:
    // The body and wheel sides of the paint shop differ only in these fields and keys.
    struct PaintSide {
        Objects& panels;
        Objects& otherPanels;
        Materials& materials;
        Materials& palette;
        engine::Ref<engine::SceneObject>& buyButton;
        engine::Ref<engine::TextLabel>& amount;
        engine::Ref<engine::Image>& coinImage;
        engine::Ref<engine::Image>& purchaseBack;
        int& tapped;
        std::string (*equippedKey)(int truckNumber);
        std::string (*ownedKey)(int colour, int truckNumber);
    };
    PaintSide bodySide();
    PaintSide wheelSide();

    void play(const engine::SoundClip& clip);
    void writeFirstRunDefaults();
    void refuse(engine::Ref<engine::SceneObject>& dialog);
    void paintView(int mode);
    void showroomView();
    void showOffer(int k);
    void putStoredPaint(int k);
    void setCameraHeight(float y);

    void openPanel(PaintSide side);
    void tapColour(PaintSide side, int colour);
    void buyColour(PaintSide side);
    void closePanel(PaintSide side);
    void showPriceTag(PaintSide& side, bool on);

    int CounterUpgrade_ = showroom;
    engine::Vec3 getpositionofwheelfirst_{0.0f};
    int ValueOfColorChange_ = 0;
    int ValueOfColorChangewheel_ = 0;
};

}  // namespace frontend
