/*
 * Assembles the menu scene: light, camera, showroom, garage, menu and the screens on one canvas.
 * buildMenuScene runs the builders in an order that matters, because the garage and the menu must
 * exist before the widgets that call them. The builders leave links to their objects in Menu and
 * VehiclesSelection, which act on them at run time. Widgets created later lie on top, so the
 * notices and the name panel come after the screens. ui::navigate joins a button to the screen it
 * leaves and the one it opens.
 */
#include "scenes/MenuScene.h"

#include <tuple>

#include "ads/AdsCallerManager.h"
#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "frontend/CameraRotateTarget.h"
#include "frontend/DailyRewards.h"
#include "frontend/EnterUserName.h"
#include "frontend/FullScreenOption.h"
#include "frontend/Menu.h"
#include "frontend/VehiclesSelection.h"
#include "scenes/DailyPanel.h"
#include "scenes/GarageScreen.h"
#include "scenes/MenuViews.h"
#include "scenes/SettingsScreen.h"
#include "scenes/TruckModel.h"
#include "scenes/UiKit.h"
#include "state/Keys.h"
#include "state/Trucks.h"
#include "vehicle/TruckBody.h"

namespace scenes {

using engine::Vec2;
using engine::Vec3;
using frontend::Menu;
using frontend::VehiclesSelection;
namespace colour = ui::colour;

namespace {

// The canvas and the menu's screens, one shown at a time.
struct Screens {
    // Also the parent of what must lie over the screens: dialogs, notices, the loading card and
    // the name panel.
    engine::SceneObject& canvas;
    // Parent of the six screens below, so one switch hides them together while the canvas stays.
    engine::SceneObject& menuRoot;
    engine::SceneObject& main;
    engine::SceneObject& trucks;
    engine::SceneObject& levels;
    engine::SceneObject& garage;
    engine::SceneObject& daily;
    engine::SceneObject& settings;
};

// Binds the click sound first. Callers add their own handler or navigation to the returned button,
// so the sound comes before any of them.
engine::Button& clickButton(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                            Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text, Menu& menu,
                            engine::Vec4 c = colour::button) {
    auto& b = ui::button(s, parent, name, anchor, pos, size, text, c);
    b.onClick.bind(menu, &Menu::btnclicksound);
    return b;
}

// The showroom stands on a rise, so the garage camera (whose height the garage sets) looks
// across at the truck rather than down on its roof, with the horizon in view.
constexpr float showroomFloorHeight = 7.0f;

// Builds the floor, the trucks and the camera's points, and fills the garage's lists with them.
// The truck data and models are indexed without a check, so both need at least state::truckCount
// entries, which loadGameAssets ensures.
void buildShowroom(engine::Scene& s, const GameAssets& assets, VehiclesSelection& garage) {
    engine::Runtime& rt = s.runtime();
    auto& floor = s.create("ShowroomFloor");
    auto& fr = floor.add<engine::MeshRenderer>();
    // sand out to where the haze hides its edge, so no slab floats in the sky; in small
    // squares, as the haze is worked out at their corners
    fr.mesh = &rt.assets().meshOr("menu.floor", [] {
        engine::Mesh m;
        // 40 squares of 37.5 units a side need 41 vertices each way, 1681 in all, at coordinates
        // from -750 to 750.
        const int n = 40;
        const float size = 1500.0f, cell = size / n;
        for (int k = 0; k <= n; ++k)
            for (int i = 0; i <= n; ++i) {
                float x = -0.5f * size + cell * static_cast<float>(i),
                      z = -0.5f * size + cell * static_cast<float>(k);
                // the sand repeats every six metres; counted in the texture coordinates, which
                // keep their precision only where they stay small or are floats
                m.vertices.emplace_back(Vec3(x, 0.1f, z), Vec3(0, 1, 0), engine::Vec2(x, z) / 6.0f);
            }
        for (unsigned k = 0; k < n; ++k)
            for (unsigned i = 0; i < n; ++i) {
                // Vertices lie row by row, 41 to a row. For k = 1 and i = 2 the corners are a =
                // 43, b = 44 and, one row on, c = 84, d = 85.
                unsigned a = k * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
                // Both triangles are wound so that their front faces up, in line with the vertex
                // normals. Swapping two indices would turn the face down.
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            }
        return m;
    });
    engine::Material& sand = rt.assets().material("menu.floor", {0.86f, 0.7f, 0.5f, 1});
    sand.texture = (assets.textures / "sand.png").string();
    fr.material = &sand;
    // The vertices already lie at 0.1, so lowering the object by the same amount puts the sand
    // exactly at the showroom's floor height.
    floor.local.position = {0, showroomFloorHeight - 0.1f, 0};

    auto& showroom = s.create("Showroom");
    showroom.local.position.y = showroomFloorHeight;
    // The loop appends one entry to each of the three garage lists, so index k is the same truck
    // in Vehicles, VehiclesBody and VehiclesWheels. Skipping a truck in one of them would shift
    // the rest.
    for (int k = 0; k < state::truckCount; ++k) {
        auto& truck = s.create("GarageTruck" + std::to_string(k), &showroom);
        // the model's origin is where the physics body rests, a ride height above the floor
        truck.local.position.y = vehicle::TruckShape::rideHeight;
        truck.add<engine::ShadowCaster>();
        auto i = static_cast<std::size_t>(k);
        buildTruckModel(s, truck, k, assets.truckModels[i], assets.trucks[i], TruckPaint::Player);
        garage.Vehicles.push_back(&truck);
        garage.VehiclesBody.push_back(&rt.assets().material(bodyMaterialName(k, TruckPaint::Player)));
        garage.VehiclesWheels.push_back(&rt.assets().material(wheelMaterialName(k, TruckPaint::Player)));
    }
    // Colours count from 1 but the lists from 0, so colour c is found at index c - 1.
    for (int c = 1; c <= VehiclesSelection::colourCount; ++c) {
        garage.colors.push_back(&bodyPaletteMaterial(rt, c));
        garage.colorswheel.push_back(&wheelPaletteMaterial(rt, c));
    }
    // Points are given relative to the showroom floor: a height of 1.6 becomes 8.6 in the world.
    // They therefore move with the floor when its height changes.
    auto point = [&](const std::string& name, Vec3 p) -> engine::SceneObject& {
        auto& o = s.create(name);
        o.local.position = p + Vec3(0, showroomFloorHeight, 0);
        return o;
    };
    garage.VehiclesWheelPoints.push_back(&point("VehiclesWheelPoints", {4.5f, 1.6f, 3.5f}));
    garage.setpoint = &point("setpoint", {3.2f, 0.9f, 1.9f});
    garage.LookTowardsWheel.push_back(&point("LookTowardsWheel", {1.1f, 0.5f, 1.75f}));
    garage.VehiclesBodyPoints.push_back(&point("VehiclesBodyPoints", {7.5f, 5.0f, 7.0f}));
    garage.setpointbody = &point("setpointbody", {5.5f, 3.2f, 5.0f});
    garage.LookTowardsBody.push_back(&point("LookTowardsBody", {0, 1.0f, 0}));
}

// The name panel on the first start, over the menu it opens.
void buildNameEntry(engine::Scene& s, const Screens& sc) {
    auto& entry = s.create("EnterUserName").add<frontend::EnterUserName>();
    // The panel hangs on the canvas, not on the menu root, so it can stay visible while the menu
    // behind it is switched off.
    auto& panel = ui::panel(s, &sc.canvas, "Name", ui::centre, {0, 0}, {640, 320}).object();
    ui::label(s, &panel, "Title", ui::top, {0, 30}, {600, 50}, "What is your name, driver?", 32);
    auto& field = ui::rect(s, &panel, "inputtext", ui::centre, {0, 0}, {480, 60});
    field.add<engine::Image>().color = {1, 1, 1, 0.15f};
    auto& input = field.add<engine::TextInput>();
    input.placeholder = "Type your name";
    auto& ok =
        ui::button(s, &panel, "GetInput", ui::bottom, {0, -30}, {240, 64}, "Start", colour::buttonGreen);
    ok.onClick.bind(entry, &frontend::EnterUserName::GetInput);
    // Finishing the edit runs the same handler as the Start button, so the name can be given
    // without pressing it.
    input.onEndEdit.bind(entry, &frontend::EnterUserName::GetInput);
    entry.inputtext = &input;
    entry.Name = &panel;
    entry.menu = &sc.menuRoot;
}

// The title and the buttons keep to the left, as the showroom camera centres the truck.
void buildMainScreen(engine::Scene& s, const Screens& sc, Menu& menu) {
    auto& m = sc.main;
    ui::label(s, &m, "Title", ui::topLeft, {50, 50}, {560, 110}, "DUSTLINE", 96, colour::gold).align =
        engine::TextAlign::Left;
    ui::label(s, &m, "Subtitle", ui::topLeft, {56, 160}, {560, 40}, "truck racing on dirt", 30).align =
        engine::TextAlign::Left;
    menu.Coinstext.push_back(&coinLabel(s, m));
    // PLAY on top, the rest a step apart under it
    const float left = 60.0f, width = 340.0f;
    auto& play = clickButton(s, &m, "PlayButton", ui::topLeft, {left, 236}, {width, 80}, "PLAY", menu,
                             colour::buttonGreen);
    ui::navigate(play, m, sc.trucks);
    // The tuple holds a reference to each screen, so navigate gets the screen itself and no copy
    // is made.
    const std::tuple<const char*, const char*, engine::SceneObject&> rest[] = {
        {"GarageButton", "GARAGE", sc.garage},
        {"DailyButton", "DAILY PRIZE", sc.daily},
        {"SettingsButton", "SETTINGS", sc.settings}};
    // PLAY ends at 236 + 80 = 316. The others start at 332, 407 and 482, which leaves 11 units
    // between buttons 64 high.
    float y = 332.0f;
    for (const auto& [name, text, screen] : rest) {
        ui::navigate(clickButton(s, &m, name, ui::topLeft, {left, y}, {width, 64}, text, menu), m, screen);
        y += 75.0f;
    }
    // This button and Quit are made with ui::button directly, so the click sound is not bound to
    // them here.
    ui::button(s, &m, "rewardVideo", ui::bottomLeft, {30, -30}, {300, 64}, "Watch video: +100",
               colour::buttonBlue)
        .onClick.bind(menu, &Menu::rewardVideo);
    clickButton(s, &m, "MoreGames", ui::bottom, {0, -30}, {260, 64}, "More games", menu, colour::buttonGrey)
        .onClick.bind(menu, &Menu::MoreGames);
    ui::button(s, &m, "quitbtn", ui::bottomRight, {-30, -30}, {200, 64}, "Quit", colour::buttonGrey)
        .onClick.bind(menu, &Menu::quitbtn);
}

// A truck's card on the truck list, left of the showroom truck itself: its name, its stat
// bars, and under them its price with a buy button, or a line saying it is already owned.
void buildTruckCard(engine::Scene& s, engine::SceneObject& screen, Menu& menu, const TruckCard& card,
                    int index, VehiclesSelection::Images* bars) {
    std::string n = std::to_string(index);
    // Every card has this same place. The menu gets them all in Vehicles and has to show one at a
    // time.
    auto& v = ui::panel(s, &screen, "Vehicles" + n, ui::centre, {-330, -10}, {340, 400}).object();
    ui::label(s, &v, "TruckName", ui::top, {0, 16}, {320, 50}, card.name, 36);
    auto& cfg = ui::rect(s, &v, "VehiclesConfig" + n, ui::top, {0, 76}, {340, 200});
    const std::pair<const char*, float> stats[] = {
        {"Speed", card.speed}, {"Acceleration", card.acceleration}, {"Handling", card.handling}};
    float y = 0;
    // Rows start at 0, 70 and 140, so the last bar ends at 192, within the 200 units of the config
    // box.
    for (const auto& [what, value] : stats) {
        ui::label(s, &cfg, what, ui::topLeft, {20, y}, {300, 28}, what, 24).align = engine::TextAlign::Left;
        ui::panel(s, &cfg, std::string(what) + "Back", ui::topLeft, {20, y + 32}, {300, 20},
                  {1, 1, 1, 0.15f});
        auto& bar = ui::panel(s, &cfg, std::string(what) + "Bar", ui::topLeft, {20, y + 32}, {300, 20},
                              colour::button);
        bar.fillAmount = value;
        // Without a list from the garage the bar keeps the fill it was just given.
        if (bars) bars->push_back(&bar);
        y += 70;
    }
    auto& lock = ui::label(s, &v, "unlockbtn" + n, ui::bottomLeft, {20, -84}, {130, 40}, "LOCKED", 28,
                           {1, 0.4f, 0.3f, 1});
    lock.align = engine::TextAlign::Left;
    auto& price = ui::label(s, &v, "coinvalue" + n, ui::bottomRight, {-20, -84}, {170, 40},
                            std::to_string(card.price) + " coins", 28, colour::gold);
    price.align = engine::TextAlign::Right;
    auto& buy = ui::button(s, &v, "buybtn" + n, ui::bottom, {0, -20}, {300, 56}, "Buy", colour::buttonGreen);
    // The price is copied for the handler, since the card belongs to the caller and may be gone
    // when the button is pressed.
    int p = card.price;
    buy.onClick.bindFn(menu, [p](Menu& m) { m.purchaseCar(p); });
    // This line overlaps the buy button's place, so it is tied to the button to be seen only in
    // its absence.
    ui::label(s, &v, "Owned", ui::bottom, {0, -40}, {300, 40}, "In your garage", 26, colour::gold)
        .object()
        .add<ui::ShowWithout>()
        .other = &buy.object();
    menu.Vehicles.push_back(&v);
    menu.VehiclesConfig.push_back(&cfg);
    // The menu gets the objects of the price, the lock text and the button, not the widgets, so it
    // can switch each of them as a whole.
    menu.coinvalue.push_back(&price.object());
    menu.unlockbtn.push_back(&lock.object());
    menu.buybtn.push_back(&buy.object());
}

void buildTruckList(engine::Scene& s, const Screens& sc, Menu& menu, VehiclesSelection& garage,
                    const std::vector<TruckCard>& trucks) {
    auto& t = sc.trucks;
    t.setActive(false);
    ui::label(s, &t, "Title", ui::top, {0, 30}, {800, 60}, "CHOOSE YOUR TRUCK", 44);
    menu.Coinstext.push_back(&coinLabel(s, t));
    for (std::size_t i = 0; i < trucks.size(); ++i) {
        // The garage screen asks for the bars of the same truck number later, so this screen's
        // bars are handed over before that screen's own.
        buildTruckCard(s, t, menu, trucks[i], static_cast<int>(i), garage.statBars(static_cast<int>(i)));
    }
    clickButton(s, &t, "leftPress", ui::left, {40, 0}, {90, 90}, "<", menu)
        .onClick.bind(menu, &Menu::leftPress);
    clickButton(s, &t, "RightPress", ui::right, {-40, 0}, {90, 90}, ">", menu)
        .onClick.bind(menu, &Menu::RightPress);
    auto& next = clickButton(s, &t, "nextbtn", ui::bottomRight, {-40, -30}, {260, 70}, "Next", menu,
                             colour::buttonGreen);
    ui::navigate(next, t, sc.levels);
    menu.nextbtn = &next.object();
    auto& back = clickButton(s, &t, "BackButton", ui::bottomLeft, {40, -30}, {200, 70}, "Back", menu,
                             colour::buttonGrey);
    ui::navigate(back, t, sc.main);
    back.cancel = true;
    auto& spawn = s.create("carspawan", &t);
    // a menu screen has no place in the world to throw particles from
    menu.carspawan = &spawn.add<engine::ParticleSystem>();
    menu.carspawan->rate = 0.0f;
}

// The track seen from above as a dotted line on a dark plate.
void trackOutline(engine::Scene& s, engine::SceneObject& card, const std::vector<Vec2>& outline) {
    auto& plate =
        ui::panel(s, &card, "TrackOutline", ui::topLeft, {20, 90}, {210, 150}, {0, 0, 0, 0.3f}).object();
    constexpr float inset = 12.0f, dot = 5.0f;
    // the outline is fitted to a square; it is centred in the plate's shorter side
    float side = 150.0f - 2.0f * inset;
    // With an inset of 12 the square has a side of 126 and starts at (42, 12). The point (0, 0)
    // lands there and (1, 1) at (168, 138).
    Vec2 origin{0.5f * (210.0f - side), inset};
    for (std::size_t k = 0; k < outline.size(); ++k) {
        // Panels are placed by their top left corner, so half a dot is taken off to centre the dot
        // on its point.
        Vec2 at = origin + outline[k] * side - Vec2(0.5f * dot);
        ui::panel(s, &plate, "Dot" + std::to_string(k), ui::topLeft, at, {dot, dot}, {0.95f, 0.85f, 0.6f, 1});
    }
    // An empty outline has no front, so the plate is then left bare. The start mark comes last to
    // lie over the dots.
    if (!outline.empty()) {
        Vec2 start = origin + outline.front() * side - Vec2(5.0f);
        ui::panel(s, &plate, "Start", ui::topLeft, start, {10, 10}, {1, 1, 1, 1});
    }
}

// A padlock of rectangles: shackle over a body with a keyhole.
void padlock(engine::Scene& s, engine::SceneObject& parent, Vec2 at) {
    const engine::Vec4 metal{0.85f, 0.87f, 0.9f, 1}, hole{0.1f, 0.1f, 0.12f, 1};
    auto part = [&](const char* name, Vec2 pos, Vec2 size, engine::Vec4 c) {
        ui::panel(s, &parent, name, ui::topLeft, at + pos, size, c);
    };
    part("ShackleLeft", {6, 0}, {6, 26}, metal);
    part("ShackleRight", {28, 0}, {6, 26}, metal);
    part("ShackleTop", {6, 0}, {28, 6}, metal);
    part("Body", {0, 22}, {40, 32}, metal);
    part("Keyhole", {17, 30}, {6, 14}, hole);
}

// Covers the menu for the moments between RACE! and the race, naming the level that loads.
void buildLoadingCard(engine::Scene& s, engine::SceneObject& canvas, engine::Button& race, Menu& menu,
                      const std::vector<LevelCard>& levels, const LevelCard& tutorial) {
    auto& card = ui::fill(s, &canvas, "LoadingCard");
    card.add<engine::Image>().color = {0.1f, 0.08f, 0.07f, 1};
    ui::label(s, &card, "Loading", ui::centre, {0, -60}, {900, 40}, "Loading", 28, colour::gold);
    auto& title = ui::label(s, &card, "LevelName", ui::centre, {0, 10}, {1100, 90}, "", 64);
    ui::panel(s, &card, "Rule", ui::centre, {0, 70}, {240, 4}, colour::gold);
    card.setActive(false);
    // Titles are copied into the handler, which outlives this call and must not depend on the
    // caller's list.
    std::vector<std::string> names;
    for (const LevelCard& l : levels) names.push_back(l.title);
    // after the menu's own handler, which asks for the load only when the race may start
    race.onClick.add(menu, [&menu, &card, &title, names, practice = tutorial.title] {
        bool tutorialDone = menu.runtime().prefs().getInt(state::keys::TutorialDone) == 1;
        // Until the tutorial is done the race button leads there, so the level chosen in the list
        // is ignored and level 0 is checked instead.
        int level = tutorialDone ? Menu::levelcounter : 0;
        // Without this check the card would cover the menu with no race on its way.
        if (!menu.mayRace(level, Menu::vehicleCounter)) return;
        // The tutorial's title comes first, then the level's own. A level number past the last
        // title leaves the name blank.
        title.text = !tutorialDone ? practice : level < static_cast<int>(names.size()) ? names[level] : "";
        card.setActive(true);
    });
}

void buildLevelList(engine::Scene& s, const Screens& sc, Menu& menu, const std::vector<LevelCard>& levels,
                    const LevelCard& tutorial) {
    auto& l = sc.levels;
    l.setActive(false);
    ui::label(s, &l, "Title", ui::top, {0, 30}, {800, 60}, "CHOOSE A LEVEL", 44);
    menu.Coinstext.push_back(&coinLabel(s, l));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string n = std::to_string(i);
        // lapsFor gives one less than the number of laps: 0 becomes "1 lap" and 2 becomes "3
        // laps".
        int lapCount = Menu::lapsFor(static_cast<int>(i)) + 1;
        // The whole card is a button without text of its own. As with the trucks, every card has
        // the same place and the menu is given all of them.
        auto& b =
            ui::button(s, &l, "Levels" + n, ui::centre, {0, -20}, {560, 300}, "", {0.15f, 0.3f, 0.2f, 0.95f});
        auto& o = b.object();
        ui::label(s, &o, "LevelTitle", ui::top, {0, 24}, {520, 60}, levels[i].title, 48);
        trackOutline(s, o, levels[i].outline);
        auto& laps = ui::label(s, &o, "LevelLaps", ui::topLeft, {250, 110}, {290, 40},
                               std::to_string(lapCount) + (lapCount == 1 ? " lap" : " laps"), 30);
        laps.align = engine::TextAlign::Left;
        auto& reward =
            ui::label(s, &o, "LevelReward", ui::topLeft, {250, 150}, {290, 40},
                      "Top three win " + std::to_string(levels[i].reward) + " coins", 24, colour::gold);
        reward.align = engine::TextAlign::Left;
        // Padlock and text share this parent, so one switch shows or hides both.
        auto& lock = ui::rect(s, &o, "LevelLockShown", ui::bottom, {0, 0}, {560, 90});
        padlock(s, lock, {250, 6});
        // The first level has no level before it, so its line is empty.
        auto& line = ui::label(s, &lock, "LevelLock", ui::topLeft, {300, 10}, {250, 60},
                               i == 0 ? "" : "Finish the level before in the top three", 20, {1, 1, 1, 0.8f});
        line.align = engine::TextAlign::Left;
        // The component sits on the card and switches the strip below it, so hiding the strip does
        // not switch off the component itself.
        auto& shown = o.add<LevelLock>();
        shown.menu = &menu;
        shown.lock = &lock;
        shown.level = static_cast<int>(i);
        // The position in this list is the level number, the same one that LevelLock and lapsFor
        // were given above.
        menu.Levels.push_back(&o);
    }
    clickButton(s, &l, "leftPresslevel", ui::left, {40, 0}, {90, 90}, "<", menu)
        .onClick.bind(menu, &Menu::leftPresslevel);
    clickButton(s, &l, "RightPresslevel", ui::right, {-40, 0}, {90, 90}, ">", menu)
        .onClick.bind(menu, &Menu::RightPresslevel);
    auto& go = clickButton(s, &l, "nextlevel", ui::bottomRight, {-40, -30}, {260, 70}, "RACE!", menu,
                           colour::buttonGreen);
    // The click sound, this handler and then the loading card's handler: the card's check has to
    // come after the menu has had its turn.
    go.onClick.bind(menu, &Menu::nextlevel);
    menu.nextbtnlevel = &go.object();
    buildLoadingCard(s, sc.canvas, go, menu, levels, tutorial);
    auto& back = clickButton(s, &l, "BackButton", ui::bottomLeft, {40, -30}, {200, 70}, "Back", menu,
                             colour::buttonGrey);
    ui::navigate(back, l, sc.trucks);
    back.cancel = true;
}

void buildLightAndCamera(engine::Scene& s, const GameAssets& assets) {
    auto& sun = s.create("Sun");
    sun.add<engine::Light>();
    sun.local.rotation = engine::eulerRotation(50, 30, 0);

    auto& camera = s.create("MainCamera");
    auto& view = camera.add<engine::Camera>();
    view.background = {0.62f, 0.72f, 0.82f, 1};
    view.clouds = (assets.textures / "clouds.png").string();
    // The height comes from the garage's own constant, so the camera starts at the height the
    // garage uses for the showroom.
    camera.local.position = {0, VehiclesSelection::showroomCameraHeight, -8.5f};
    camera.add<frontend::CameraRotateTarget>();
}

// The trucks are built here, before any screen, so that Vehicles is complete when the truck list
// is set up.
VehiclesSelection& buildGarage(engine::Scene& s, const GameAssets& assets) {
    auto& garageObject = s.create("Garage");
    garageObject.add<engine::SoundSource>().bus = engine::Bus::Ui;
    auto& garage = garageObject.add<VehiclesSelection>();
    garage.figures = assets.trucks;
    buildShowroom(s, assets, garage);
    return garage;
}

Menu& buildMenu(engine::Scene& s) {
    auto& menuObject = s.create("Menu");
    menuObject.add<engine::SoundSource>().bus = engine::Bus::Ui;
    // The music has a source of its own, since it loops on the music bus while the menu's source
    // plays on the interface bus.
    auto& theme = s.create("MenuMusic").add<engine::SoundSource>();
    theme.clip = "music.menu";
    theme.loop = true;
    theme.bus = engine::Bus::Music;
    auto& menu = menuObject.add<Menu>();
    menu.btnsound = "click";
    menu.unlockbtnsound = "purchase";
    menu.leftrightbtnsound = "swipe";
    menu.notenoughsound = "back";
    return menu;
}

// Creates the canvas and empty screens, to be filled by the other builders. A braced list is
// evaluated from left to right, so the screens are created in the order written, which must match
// the order of the fields.
Screens buildScreens(engine::Scene& s, Menu& menu) {
    auto& canvas = ui::fill(s, nullptr, "Canvas");
    auto& root = ui::fill(s, &canvas, "menu");
    // Set on the root and not on the canvas, so the screens keep to the safe area while the
    // loading card can cover the whole canvas.
    root.get<engine::UiRect>()->inSafeArea = true;
    Screens sc{canvas,
               root,
               ui::fill(s, &root, "Menuscreen"),
               ui::fill(s, &root, "truckselection"),
               ui::fill(s, &root, "levelselection"),
               ui::fill(s, &root, "garage"),
               ui::fill(s, &root, "daily"),
               ui::fill(s, &root, "settings")};
    menu.Menuscreen = &sc.main;
    menu.truckselection = &sc.trucks;
    // The struct holds only references, so returning it copies no scene object.
    return sc;
}

// The two notices the menu shows for a moment.
void buildNotices(engine::Scene& s, engine::SceneObject& canvas, Menu& menu) {
    // Both notices are hidden at first and have the same place, 220 units off the centre, so they
    // would overlap if shown together.
    auto notice = [&](const std::string& name, const std::string& text) -> engine::SceneObject& {
        auto& d = ui::panel(s, &canvas, name, ui::centre, {0, 220}, {620, 90}, colour::dialog).object();
        ui::label(s, &d, "Text", ui::centre, {0, 0}, {600, 60}, text, 30);
        d.setActive(false);
        return d;
    };
    menu.notenoughbar = &notice("notenoughbar", "Not enough coins for this truck");
    menu.videonot = &notice("videonot", "No video available right now");
}

// On the desktop the ad identifiers are the scene's own, read from the settings.
void buildAdsManager(engine::Scene& s) {
    auto& adsManager = s.create("AdsCallerManager").add<ads::AdsCallerManager>();
    const engine::Settings& settings = s.runtime().settings();
    // Both identifiers have to be set while the scene is built, as the component gets them from
    // nowhere else here.
    adsManager.SdkAppId = settings.getString("ads.desktop.sdkAppId");
    adsManager.RewardedAdUnitId = settings.getString("ads.desktop.rewardedAdUnitId");
}

}  // namespace

void buildMenuScene(engine::Scene& s, const GameAssets& assets, const std::vector<TruckCard>& trucks,
                    const std::vector<LevelCard>& levels, const LevelCard& tutorial) {
    buildLightAndCamera(s, assets);
    VehiclesSelection& garage = buildGarage(s, assets);
    Menu& menu = buildMenu(s);
    Screens sc = buildScreens(s, menu);
    buildMainScreen(s, sc, menu);
    buildTruckList(s, sc, menu, garage, trucks);
    auto& showroom = sc.trucks.add<TruckListShowroom>();
    showroom.list = &sc.trucks;
    // Taken after buildGarage has filled Vehicles. Any earlier and the list would be empty.
    showroom.trucks = garage.Vehicles;
    buildLevelList(s, sc, menu, levels, tutorial);
    // Comes after the truck list, so the garage's dialogs, which are created on the canvas here,
    // lie over the loading card.
    buildGarageScreen(s, sc.canvas, sc.garage, sc.main, garage, trucks);
    buildDailyPanel(s, sc.daily, sc.main);
    buildSettingsScreen(s, sc.settings, sc.main);
    // Switched off here, by the caller, so that it does not lie over the main screen at the start.
    sc.settings.setActive(false);
    buildNotices(s, sc.canvas, menu);
    // After the screens and notices, so the name panel lies on top of them on the first start.
    buildNameEntry(s, sc);
    s.create("FullScreenOption").add<frontend::FullScreenOption>();
    buildAdsManager(s);
}

}  // namespace scenes
