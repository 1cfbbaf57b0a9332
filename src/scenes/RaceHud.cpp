/*
 * Builds the race screen as one tree under "Canvas" and wires it to the components that run the
 * race. The builders create labels, panels and buttons and hand their addresses to controllers
 * such as GamePlay, LapCounter and RaceGauges, so what the race has to show goes straight into
 * widgets made here. Input runs the other way: buttons call bound methods or carry pedals the
 * player's truck reads, and RaceKeys presses those same buttons for the keyboard and pad. Where a
 * widget hangs in the tree decides when it disappears, since the controls share one root that goes
 * at the finish.
 */
#include "scenes/RaceHud.h"

#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "frontend/TutorialScene.h"
#include "minimap/MiniMap.h"
#include "race/BrakeRelay.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"
#include "race/NosBoost.h"
#include "race/RespawnCheckPoints.h"
#include "race/RoadPositionSystem.h"
#include "race/ScoreCounting.h"
#include "race/UIHandler.h"
#include "scenes/RaceGauges.h"
#include "scenes/RaceKeys.h"
#include "scenes/ResultsPanel.h"
#include "scenes/UiKit.h"
#include "state/CrossScene.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TouchPedal.h"

namespace scenes {

using engine::Vec2;
namespace colour = ui::colour;

namespace {

// Makes a button in the translucent white the driving controls share; only the nitro passes a
// colour of its own. The caption ends up in a child named "Text", which buildControls looks up to
// shrink the words on the small buttons.
engine::Button& control(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                        Vec2 pos, Vec2 size, const std::string& text, engine::Vec4 c = {1, 1, 1, 0.35f}) {
    return ui::button(s, &parent, name, anchor, pos, size, text, c);
}

// The pedal goes on the button's own object because RaceKeys::onUpdate looks for it there with
// button->get and writes how far the key or pad presses it. Put on another object, a half-leaned
// pad would no longer steer by half.
vehicle::TouchPedal& pedal(engine::Button& b) { return b.object().add<vehicle::TouchPedal>(); }

// Returns the dark panel, not the label. The text is its child, so switching the returned object
// off takes plate and words away together.
engine::SceneObject& hint(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                          Vec2 pos, const std::string& text) {
    auto& h = ui::panel(s, &parent, name, anchor, pos, {300, 54}, {0, 0, 0, 0.7f}).object();
    ui::label(s, &h, "Text", ui::centre, {0, 0}, {290, 50}, text, 22, colour::gold);
    return h;
}

// Creates the controllers with their sounds and settings but without widgets. Their label and
// panel members are filled in by the later builders through the references returned here, so this
// has to run before them.
RaceLogic buildRaceLogic(engine::Scene& s, const RaceHudOptions& options) {
    auto& gameObject = s.create("GamePlay");
    gameObject.add<engine::SoundSource>().bus = engine::Bus::Ui;  // its button clicks
    auto& game = gameObject.add<race::GamePlay>();
    game.buttonsound = "click";
    game.rewardCoins = options.rewardCoins;
    // The coin loop gets a child object and a source of its own, apart from the source above that
    // plays the clicks. GamePlay is given the object, not the source.
    auto& counting = s.create("coinscountingsound", &gameObject);
    auto& countingSound = counting.add<engine::SoundSource>();
    countingSound.clip = "coins";
    countingSound.loop = true;
    game.coinscountingsound = &counting;

    auto& boardObject = s.create("LapCounter");
    boardObject.add<engine::SoundSource>();
    auto& board = boardObject.add<race::LapCounter>();
    board.LastLapSound = "lastlap";
    board.Thuglife = "finish";

    auto& score = s.create("ScoreCounting").add<race::ScoreCounting>();
    score.speed = 1.5f;
    return {game, board, score};
}

// Every readout keeps this far from the canvas edge, clear of rounded phone corners.
constexpr float margin = 24.0f;
// Small dark plates behind readouts, kept small: translucent pixels are the costly ones.
const engine::Vec4 plate{0.05f, 0.06f, 0.08f, 0.6f};

// A caption over a large figure on a plate; returns the figure.
engine::TextLabel& readout(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 pos,
                           const std::string& caption, const std::string& initial) {
    // The figure carries the plain name and the plate the name plus "Box". The figure must stay a
    // direct child of the plate: buildRaceHud takes its parent() to hand the whole readout,
    // caption included, to the results panel.
    auto& box = ui::panel(s, &parent, name + "Box", ui::topLeft, pos, {132, 92}, plate).object();
    ui::label(s, &box, name + "Caption", ui::top, {0, 4}, {120, 20}, caption, 16, colour::gold);
    return ui::label(s, &box, name, ui::bottom, {0, -4}, {128, 64}, initial, 48);
}

// Place and lap, large, at the top left; the race clock at the top centre.
void buildTopBar(engine::Scene& s, engine::SceneObject& canvas, const RaceLogic& logic, RaceGauges& gauges) {
    gauges.place = &readout(s, canvas, "Place", {margin, margin}, "POS", "-/-");
    // The second plate starts 140 along: 132 for the first plate and a gap of 8. LapsCheck is one
    // less than the number of laps shown, so a value of 2 gives "0/3".
    logic.board.Laptext = &readout(s, canvas, "Laptext", {margin + 140, margin}, "LAP",
                                   "0/" + std::to_string(state::Menu::LapsCheck + 1));
    auto& clock = ui::panel(s, &canvas, "TopBar", ui::top, {0, margin}, {180, 52}, plate).object();
    logic.game.Timer = &ui::label(s, &clock, "Timer", ui::centre, {0, 0}, {170, 48}, "00:00", 36);
}

// The running order down the left side, under place and lap.
engine::SceneObject& buildPlaces(engine::Scene& s, engine::SceneObject& canvas,
                                 race::RoadPositionSystem& ranking) {
    // The list starts at 24 + 100 = 124, just under the plates that end at 24 + 92 = 116. Its
    // height of 150 is 30 for the player's line plus five rows of 24, so more rows would need a
    // taller box.
    auto& places = ui::rect(s, &canvas, "Places", ui::topLeft, {margin, margin + 100}, {272, 150});
    ranking.PlayerCarPositionOnScreen = &ui::label(s, &places, "PlayerCarPositionOnScreen", ui::topLeft,
                                                   {0, 0}, {272, 28}, "", 22, colour::gold);
    ranking.PlayerCarPositionOnScreen->align = engine::TextAlign::Left;
    for (int i = 0; i < race::LapCounter::placeCount; ++i) {
        auto& l = ui::label(s, &places, "PositionName" + std::to_string(i), ui::topLeft,
                            {0, 30.0f + 24.0f * static_cast<float>(i)}, {272, 24}, "", 18);
        l.align = engine::TextAlign::Left;
        // Pushed from the top row down, so the index in PositionName is also the row on the
        // screen.
        ranking.PositionName.push_back(&l);
    }
    // Written out by hand, not derived from placeCount, so a change to that count has to be
    // repeated here.
    ranking.positionLabels = {"1", "2", "3", "4", "5"};
    return places;
}

// The lap times: a small panel in the top row beside place and lap, shown with the controls
// once the race is under way, so the running order below keeps the left side to itself. Its
// lines are the info component's own, one short column in small type. The component also
// writes a racer list, which the running order already shows, so its label stays hidden.
race::UIHandler& buildRaceInfo(engine::Scene& s, engine::SceneObject& controls) {
    // The plate's colour again, a little more transparent: 0.5 instead of 0.6.
    const engine::Vec4 faint{plate.r, plate.g, plate.b, 0.5f};
    auto& info =
        ui::panel(s, &controls, "RaceInfo", ui::topLeft, {margin + 288, margin}, {188, 92}, faint).object();
    ui::panel(s, &info, "RaceInfoRule", ui::left, {0, 0}, {3, 76}, colour::gold);
    // The component lives on an object outside Controls, while its labels sit inside. Hiding the
    // controls therefore removes the lines from the screen without switching off the component's
    // own object.
    auto& handler = s.create("UIHandler").add<race::UIHandler>();
    int row = 0;
    // Each call takes the next row, so the order of the calls below is the order on the screen.
    // Rows 0 to 3 start at 8, 27, 46 and 65, and the last ends at 83 inside the panel's 92.
    // Stepping the row back from 4 to 3 puts the racer list at 65 as well.
    auto line = [&](const std::string& name) -> engine::TextLabel& {
        float y = 8.0f + 19.0f * static_cast<float>(row++);
        auto& l = ui::label(s, &info, name, ui::topLeft, {14, y}, {170, 18}, "", 14, {1, 1, 1, 0.9f});
        l.align = engine::TextAlign::Left;
        return l;
    };
    handler.currentTime = &line("currentTime");
    handler.bestTime = &line("bestTime");
    handler.totalTime = &line("totalTime");
    handler.numberOfCompletedLaps = &line("numberOfCompletedLaps");
    --row;  // hidden, so it may share the last line
    handler.listOfRacingCars = &line("listOfRacingCars");
    handler.listOfRacingCars->setEnabled(false);
    return handler;
}

// A large figure with a dark copy behind it, so it reads on sky and sand alike.
void shadowed(engine::Scene& s, engine::SceneObject& parent, const std::string& text, Vec2 at, Vec2 size,
              float fontSize, engine::Vec4 c) {
    ui::label(s, &parent, "Shadow", ui::centre, at + Vec2(3, 3), size, text, fontSize, {0, 0, 0, 0.6f});
    ui::label(s, &parent, "Text", ui::centre, at, size, text, fontSize, c);
}

// The countdown's three lights over its figure: none lit on READY, then one more each second.
void lights(engine::Scene& s, engine::SceneObject& parent, int lit) {
    auto& housing = ui::panel(s, &parent, "Lights", ui::top, {0, 0}, {196, 64}, {0.05f, 0.05f, 0.06f, 0.9f});
    for (int k = 0; k < 3; ++k) {
        // A light is on while its index is below the count: with lit = 2, lights 0 and 1 are
        // bright and light 2 is dark.
        engine::Vec4 c =
            k < lit ? engine::Vec4(0.95f, 0.12f, 0.08f, 1) : engine::Vec4(0.25f, 0.08f, 0.07f, 1);
        // The lights start at 14, 76 and 138. The last ends at 182, which leaves the same 14 on
        // the right of the 196 wide housing as on the left.
        ui::panel(s, &housing.object(), "Light" + std::to_string(k), ui::left,
                  {14.0f + 62.0f * static_cast<float>(k), 0}, {44, 44}, c);
    }
}

// The centre messages sit in the band above the player's truck: countdown, wrong-way
// warning and the lap messages.
void buildMessages(engine::Scene& s, engine::SceneObject& canvas, const RaceLogic& logic,
                   RaceGauges& gauges) {
    auto& crossLine =
        ui::label(s, &canvas, "CrossLine", ui::centre, {0, -110}, {900, 56}, "", 38, colour::gold);
    // Only the label component is switched off; its object stays active. LapCounter gets the label
    // itself, so it can turn the message on without touching the object.
    crossLine.setEnabled(false);
    logic.board.CrossLine = &crossLine;
    auto& wrong = ui::panel(s, &canvas, "WrongWayImage", ui::centre, {0, -190}, {420, 72}, colour::warning);
    // No controller is given a pointer to this banner as the lap message has one. The tag is what
    // identifies it to code that looks for it.
    wrong.object().tag = state::tags::wrongWayImage;
    ui::label(s, &wrong.object(), "Text", ui::centre, {0, 0}, {400, 64}, "WRONG WAY!", 44);
    // This assignment replaces the whole list, so it has to come before the loop below, which
    // appends the countdown pictures. After the loop it would drop them.
    gauges.centreMessages = {&crossLine.object(), &wrong.object()};

    // Counts the pictures and is also the number of lights: READY gets 0, "3" gets 1, "2" gets 2
    // and "1" gets 3.
    int lit = 0;
    for (const char* c : {"READY", "3", "2", "1"}) {
        // no plate: the figure and its lights are all that is drawn over the road
        auto& img = ui::panel(s, &canvas, std::string("RaceStart") + c, ui::centre, {0, -130}, {400, 220},
                              {0, 0, 0, 0});
        // Reads the counter before lights() raises it, so the smaller type goes to READY alone. At
        // 140 the five letters would not fit the width that a single figure has to itself.
        shadowed(s, img.object(), c, {0, 36}, {400, 150}, lit == 0 ? 96.0f : 140.0f, colour::gold);
        lights(s, img.object(), lit++);
        // RaceStart keeps the order of the loop: index 0 is READY and index 3 is "1".
        logic.game.RaceStart.push_back(&img.object());
        gauges.centreMessages.push_back(&img.object());
    }
}

// Speed as a figure and a bar, beside the nitro.
void buildSpeedometer(engine::Scene& s, engine::SceneObject& controls, RaceGauges& gauges) {
    // Sits left of the nitro button at the same height: 156 is that button's width of 140 plus a
    // gap of 16, and 196 is the nitro's own lift above the margin.
    auto& box = ui::panel(s, &controls, "Speedometer", ui::bottomRight, {-margin - 156, -margin - 196},
                          {140, 92}, plate)
                    .object();
    gauges.speed = &ui::label(s, &box, "Speed", ui::top, {0, 2}, {136, 56}, "0", 48);
    ui::label(s, &box, "SpeedUnit", ui::bottom, {0, -14}, {136, 18}, "km/h", 16, colour::gold);
    // Same place and size as the full bar that follows, so it shows the part of the scale the bar
    // does not cover.
    ui::panel(s, &box, "SpeedTrack", ui::bottom, {0, -4}, {120, 8}, {1, 1, 1, 0.15f});
    gauges.speedBar = &ui::panel(s, &box, "SpeedBar", ui::bottom, {0, -4}, {120, 8}, colour::gold);
}

// The nitro meter on its button; its flames and motion blur go on the race camera.
vehicle::TouchPedal& buildNitro(engine::Scene& s, engine::SceneObject& controls, engine::Button& nitro,
                                vehicle::RaceCamera& camera) {
    // The meter sits on the nitro button's object, but the pedal the truck reads for its boost is
    // a separate object. A finger or key on the button therefore reaches the meter through onPress
    // and onRelease and does not move the boost pedal directly.
    auto& nos = nitro.object().add<race::NosBoost>();
    auto& boost = s.create("BoostPedal", &controls).add<vehicle::TouchPedal>();
    // Negative offsets lift the meter above the button's top edge. The fill is 4 narrower and 4
    // lower than the track and starts 2 further down, which leaves a rim of 2 all round.
    ui::panel(s, &nitro.object(), "NosTrack", ui::top, {0, -18}, {140, 12}, {0.05f, 0.06f, 0.08f, 0.7f});
    nos.NosFill =
        &ui::panel(s, &nitro.object(), "NosFill", ui::top, {0, -16}, {136, 8}, {0.4f, 0.8f, 1.0f, 1});
    nos.Nosbtn = &nitro;
    nitro.onPress.bind(nos, &race::NosBoost::NosPress);
    nitro.onRelease.bind(nos, &race::NosBoost::NosUp);
    // A child of the camera, below its centre and ahead of it, so the flames keep their place in
    // the picture whichever way the truck turns.
    auto& flames = s.create("Nosparticle", &camera.object());
    flames.local.position = {0, -1.0f, 4.0f};
    nos.Nosparticle = &flames.add<engine::ParticleSystem>();
    nos.MotionEffect = &camera.object().add<engine::MotionBlur>();
    // The blur starts switched off; the meter holds the pointer to it.
    nos.MotionEffect->setEnabled(false);
    return boost;
}

// Everything made here hangs under one root, and that root is also the parent for the race info,
// speedometer, mini-map and tutorial hints added later, so they vanish with the controls.
RaceControls buildControls(engine::Scene& s, engine::SceneObject& canvas, vehicle::RaceCamera& camera,
                           race::GamePlay& game) {
    auto& root = ui::fill(s, &canvas, "Controls");
    auto& left = control(s, root, "Leftbtn", ui::bottomLeft, {margin, -margin}, {130, 130}, "<");
    auto& right = control(s, root, "Rightbtn", ui::bottomLeft, {margin + 150, -margin}, {130, 130}, ">");
    auto& gas = control(s, root, "Racebutton", ui::bottomRight, {-margin, -margin}, {140, 170}, "GAS");
    auto& brake =
        control(s, root, "brakebutton", ui::bottomRight, {-margin - 156, -margin}, {130, 130}, "BRAKE");
    // 196 up clears the gas button, which is 170 tall, and leaves 26 between them for the nitro
    // meter, whose track reaches 6 to 18 below or above its own button edges only on the upper
    // side.
    auto& nitro = control(s, root, "Nosbtn", ui::bottomRight, {-margin, -margin - 196}, {140, 80}, "NITRO",
                          {0.2f, 0.5f, 1.0f, 0.6f});
    // the small buttons share the top right corner with the mini-map under them
    auto& pause = control(s, root, "pause", ui::topRight, {-margin, margin}, {64, 52}, "II");
    // The row runs leftwards in steps of 72, a button of 64 and a gap of 8, so CAM starts 72 and
    // RESET 144 in from the pause button.
    auto& cam = control(s, root, "Camerabtn", ui::topRight, {-margin - 72, margin}, {64, 52}, "CAM");
    auto& reset = control(s, root, "ResetButton", ui::topRight, {-margin - 144, margin}, {80, 52}, "RESET");
    // small buttons, small words: the button's usual size would run past their edges
    for (engine::Button* b : {&pause, &cam, &reset})
        b->object().child("Text")->get<engine::TextLabel>()->fontSize = 20;
    auto& gasPedal = pedal(gas);
    auto& brakePedal = pedal(brake);
    auto& leftPedal = pedal(left);
    auto& rightPedal = pedal(right);

    // The relay shares the brake's object with the brake pedal and knows the gas button too, so
    // one press on the brake reaches both the pedal and code that can act on the gas.
    auto& relay = brake.object().add<race::BrakeRelay>();
    relay.GasInput = &gas;
    brake.onPress.bind(relay, &race::BrakeRelay::BrakePress);
    brake.onRelease.bind(relay, &race::BrakeRelay::Brakerelease);
    auto& boost = buildNitro(s, root, nitro, camera);

    cam.onClick.bind(camera, &vehicle::RaceCamera::changeView);
    // the player's truck is placed when the race starts, so it is looked up at the click
    reset.onClick.add([&rt = s.runtime()] {
        // Both lookups may come back empty. Before the truck has been placed, or if it has no
        // respawn component, the click does nothing.
        if (auto* player = rt.findWithTag(state::tags::player))
            if (auto* respawn = player->get<race::RespawnCheckPoints>()) respawn->Respawn();
    });
    pause.onClick.bind(game, &race::GamePlay::pause);
    // The pause button goes with this root at the finish. RaceKeys only taps visible buttons, so
    // from then on neither the pause key nor a lost window focus opens the pause panel over the
    // results.
    game.RaceFinishedOff.push_back(&root);
    // Filled in by position, in the order RaceControls and Pedals declare their members. The
    // buttons share one type, as do the pedals, so two swapped entries would still compile and
    // send presses to the wrong control.
    return {root,  gas, brake, left,  right,
            nitro, cam, reset, pause, {gasPedal, brakePedal, leftPedal, rightPedal, boost}};
}

// Gives the tutorial the button objects, a hint for six of them, and their presses. The brake and
// nitro were already bound to the relay and the meter in buildControls; the tutorial's handlers
// come on top of those.
void buildTutorial(engine::Scene& s, engine::SceneObject& canvas, const RaceControls& c) {
    auto& t = s.create("TutorialScene").add<frontend::TutorialScene>();
    t.Racebutton = &c.gas.object();
    t.brakebutton = &c.brake.object();
    t.Leftbtn = &c.left.object();
    t.Rightbtn = &c.right.object();
    t.Camerabtn = &c.camera.object();
    t.Nosbtn = &c.nitro.object();
    // 300 above the margin is a bottom edge at 324, just clear of the nitro button, which ends at
    // 300, and its meter, which ends at 318.
    t.RacebuttonInfo =
        &hint(s, c.root, "RacebuttonInfo", ui::bottomRight, {-margin, -margin - 300}, "Hold GAS to drive");
    t.LeftbtnInfo =
        &hint(s, c.root, "LeftbtnInfo", ui::bottomLeft, {margin, -margin - 140}, "Steer with < and >");
    // One step of 60 above the other steering hint; at 54 tall, the two can be shown together
    // without touching.
    t.RightbtnInfo =
        &hint(s, c.root, "RightbtnInfo", ui::bottomLeft, {margin, -margin - 200}, "Keep it on the road");
    t.NosbtnInfo =
        &hint(s, c.root, "NosbtnInfo", ui::bottomRight, {-margin - 156, -margin - 300}, "NITRO for a burst");
    t.brakebuttonInfo = &hint(s, c.root, "brakebuttonInfo", ui::bottomRight, {-margin - 156, -margin - 140},
                              "BRAKE to slow down");
    t.CamerabtnInfo =
        &hint(s, c.root, "CamerabtnInfo", ui::topRight, {-margin - 300, margin + 60}, "CAM changes the view");
    c.gas.onPress.bind(t, &frontend::TutorialScene::RacebtnPress);
    c.left.onPress.bind(t, &frontend::TutorialScene::leftrightbtnPress);
    c.right.onPress.bind(t, &frontend::TutorialScene::leftrightbtnPress);
    c.nitro.onPress.bind(t, &frontend::TutorialScene::NosbtnPress);
    c.brake.onPress.bind(t, &frontend::TutorialScene::brakebtnPress);
    // The tutorial listens to the press while the view changes on the click. RaceKeys sends press,
    // release and click for a tapped key, so the key serves both.
    c.camera.onPress.bind(t, &frontend::TutorialScene::cambtnPress);
    // On the canvas instead of the controls root, so it stays when the controls are hidden. Its
    // top at 286 is 8 below the mini-map, which ends at 278.
    ui::button(s, &canvas, "nextlevel", ui::topRight, {-margin, margin + 262}, {300, 52},
               "Continue to the race", colour::buttonGreen)
        .onClick.bind(t, &frontend::TutorialScene::nextlevel);
}

// The map's top is at 24 + 64 = 88, and the row of small buttons above ends at 76. The rectangle
// draws nothing itself, so the image added to it serves as the dark backing.
void buildMiniMap(engine::Scene& s, engine::SceneObject& parent) {
    // in the corner, well away from the player's truck in every camera view
    auto& map = ui::rect(s, &parent, "MiniMap", ui::topRight, {-margin, margin + 64}, {190, 190});
    map.add<engine::Image>().color = {0, 0, 0, 0.35f};
    map.add<minimap::MiniMap>().fitTrack = true;
}

// Hangs on the canvas, beside the controls and not under them, so the panel does not depend on the
// controls being shown. It is not switched off here; GamePlay receives the pointer and has charge
// of it.
void buildPause(engine::Scene& s, engine::SceneObject& canvas, race::GamePlay& game) {
    auto& p = ui::panel(s, &canvas, "pauseScreen", ui::centre, {0, 0}, {460, 400}, colour::panel).object();
    ui::label(s, &p, "Title", ui::top, {0, 25}, {400, 60}, "PAUSED", 44);
    ui::button(s, &p, "Resume", ui::top, {0, 110}, {300, 70}, "Resume", colour::buttonGreen)
        .onClick.bind(game, &race::GamePlay::Resume);
    ui::button(s, &p, "restart", ui::top, {0, 195}, {300, 70}, "Restart", colour::buttonBlue)
        .onClick.bind(game, &race::GamePlay::restart);
    ui::button(s, &p, "Menubutton", ui::top, {0, 280}, {300, 70}, "Menu", colour::buttonGrey)
        .onClick.bind(game, &race::GamePlay::Menubutton);
    game.pauseScreen = &p;
}

// Lays out the finish board and shares its labels between LapCounter, GamePlay, ScoreCounting and
// ResultsPanel. `livePlaces` are the race readouts that make room for it.
void buildResults(engine::Scene& s, engine::SceneObject& canvas, const RaceLogic& logic,
                  const std::vector<engine::SceneObject*>& livePlaces) {
    race::GamePlay& game = logic.game;
    race::LapCounter& board = logic.board;
    auto& results = ui::panel(s, &canvas, "Results", ui::centre, {0, 0}, {760, 640}, colour::panel).object();
    // not on the panel: it notes the finishers' times while the panel is still hidden
    auto& said = s.create("ResultsPanel").add<ResultsPanel>();
    for (engine::SceneObject* o : livePlaces) said.livePlaces.push_back(o);
    said.headline =
        &ui::label(s, &results, "Title", ui::top, {0, 20}, {700, 60}, "RACE RESULTS", 44, colour::gold);
    // Rows are 58 apart and 48 tall, so five of them end at 380, above the "Earned" line that
    // starts at 420.
    for (int row = 0; row < race::LapCounter::placeCount; ++row) {
        float y = 100.0f + 58.0f * static_cast<float>(row);
        std::string n = std::to_string(row);
        auto& place = ui::label(s, &results, "FinishPositionText" + n, ui::topLeft, {40, y}, {120, 48},
                                race::LapCounter::placeWords[row], 30, colour::gold);
        auto& name =
            ui::label(s, &results, "FinishPlayerNameText" + n, ui::topLeft, {170, y}, {380, 48}, "-", 30);
        name.align = engine::TextAlign::Left;
        auto& time =
            ui::label(s, &results, "FinishPositionTime" + n, ui::topRight, {-40, y}, {160, 48}, "--:--", 30);
        // the board's own time is to the second; the one shown in its place is to the hundredth
        time.object().setActive(false);
        said.times.push_back(
            &ui::label(s, &results, "FinishTime" + n, ui::topRight, {-40, y}, {170, 48}, "", 30));
        // These lists and said.times grow by one entry per row, so the same index means the same
        // place in each. Skipping a push for one row would shift the later rows against the
        // others.
        board.FinishPositionText.push_back(&place);
        board.FinishPlayerNameText.push_back(&name);
        board.FinishPositionTime.push_back(&time);
        // The same label the board holds, not a copy: GamePlay and LapCounter share the finisher's
        // name.
        game.RaceFinishedNameGet.push_back(&name);
    }
    ui::label(s, &results, "RewardCaption", ui::bottomLeft, {40, -170}, {200, 50}, "Earned", 30).align =
        engine::TextAlign::Left;
    said.reward =
        &ui::label(s, &results, "Reward", ui::bottomLeft, {220, -170}, {300, 50}, "", 38, colour::gold);
    ui::label(s, &results, "CoinsCaption", ui::bottomLeft, {40, -110}, {200, 50}, "Coins", 30).align =
        engine::TextAlign::Left;
    logic.score.TotalCoins =
        &ui::label(s, &results, "TotalCoins", ui::bottomLeft, {220, -110}, {300, 50}, "0", 38, colour::gold);
    // Copies the pointer set just above, so it has to follow it. ScoreCounting and ResultsPanel
    // then work on one and the same label.
    said.counter = logic.score.TotalCoins;
    // Lies exactly over the coin counter and starts empty, so the two do not cover each other
    // while the counter runs.
    said.balance =
        &ui::label(s, &results, "Balance", ui::bottomLeft, {220, -110}, {300, 50}, "", 38, colour::gold);
    ui::button(s, &results, "restart", ui::bottomLeft, {40, -25}, {200, 64}, "Again", colour::buttonBlue)
        .onClick.bind(game, &race::GamePlay::restart);
    ui::button(s, &results, "Menubutton", ui::bottom, {0, -25}, {200, 64}, "Menu", colour::buttonGrey)
        .onClick.bind(game, &race::GamePlay::Menubutton);
    ui::button(s, &results, "continuegame", ui::bottomRight, {-40, -25}, {220, 64}, "Continue",
               colour::buttonGreen)
        .onClick.bind(game, &race::GamePlay::continuegame);
    // The opposite list to RaceFinishedOff, where buildControls put the controls root: this panel
    // comes on as that one goes.
    game.RaceFinishedOn.push_back(&results);
}

// RaceKeys sits outside the controls root, so hiding the controls does not switch its own object
// off. Its update skips links that are null or buttons that are not visible.
void buildRaceKeys(engine::Scene& s, const RaceControls& c, race::GamePlay& game) {
    auto& keys = s.create("RaceKeys").add<RaceKeys>();
    keys.gas = &c.gas;
    keys.brake = &c.brake;
    keys.left = &c.left;
    keys.right = &c.right;
    keys.nitro = &c.nitro;
    keys.camera = &c.camera;
    keys.reset = &c.reset;
    keys.pause = &c.pause;
    // Needed for more than the pause button: RaceKeys reads pausecheck from it and calls Resume
    // directly, so the key that pauses also ends the pause.
    keys.game = &game;
    // the arrows steer here: the focus keeps to the pause and results panels
    for (engine::Button* b : {&c.gas, &c.brake, &c.left, &c.right, &c.nitro, &c.camera, &c.reset, &c.pause})
        b->focusable = false;
}

}  // namespace

// The order of the steps follows who needs what. The controllers and gauges come first, the
// controls come before the parts placed under their root, and the top bar comes before the
// results, which ask its labels for their plates. The result holds references to objects the scene
// owns, so it must not outlive the scene.
RaceHud buildRaceHud(engine::Scene& s, race::RoadPositionSystem& ranking, vehicle::RaceCamera& camera,
                     const RaceHudOptions& options) {
    auto& canvas = ui::fill(s, nullptr, "Canvas");
    // Set on the root rectangle, so the margins of everything below count from the safe area.
    canvas.get<engine::UiRect>()->inSafeArea = true;
    RaceLogic logic = buildRaceLogic(s, options);
    auto& gauges = s.create("RaceGauges").add<RaceGauges>();
    gauges.ranking = &ranking;
    buildTopBar(s, canvas, logic, gauges);
    engine::SceneObject& places = buildPlaces(s, canvas, ranking);
    buildMessages(s, canvas, logic, gauges);
    RaceControls controls = buildControls(s, canvas, camera, logic.game);
    race::UIHandler& info = buildRaceInfo(s, controls.root);
    buildSpeedometer(s, controls.root, gauges);
    // In an ordinary race the tutorial component, its hints and the "nextlevel" button are not
    // created at all.
    if (options.tutorial) buildTutorial(s, canvas, controls);
    buildMiniMap(s, controls.root);
    buildPause(s, canvas, logic.game);
    // once the player's place is final, the live readouts give way to the results panel
    buildResults(s, canvas, logic,
                 {&places, gauges.place->object().parent(), logic.board.Laptext->object().parent(),
                  logic.game.Timer->object().parent()});
    buildRaceKeys(s, controls, logic.game);
    return {canvas, logic, info, controls};
}

}  // namespace scenes
