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
#include "scenes/RaceKeys.h"
#include "scenes/UiKit.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TouchPedal.h"

namespace scenes {

using engine::Vec2;
namespace colour = ui::colour;

namespace {

engine::Button& control(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                        Vec2 pos, Vec2 size, const std::string& text, engine::Vec4 c = {1, 1, 1, 0.35f}) {
    return ui::button(s, &parent, name, anchor, pos, size, text, c);
}

vehicle::TouchPedal& pedal(engine::Button& b) { return b.object().add<vehicle::TouchPedal>(); }

engine::SceneObject& hint(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                          Vec2 pos, const std::string& text) {
    auto& h = ui::panel(s, &parent, name, anchor, pos, {300, 54}, {0, 0, 0, 0.7f}).object();
    ui::label(s, &h, "Text", ui::centre, {0, 0}, {290, 50}, text, 22, colour::gold);
    return h;
}

RaceLogic buildRaceLogic(engine::Scene& s, const RaceHudOptions& options) {
    auto& gameObject = s.create("GamePlay");
    gameObject.add<engine::SoundSource>();
    auto& game = gameObject.add<race::GamePlay>();
    game.buttonsound = "click";
    game.rewardCoins = options.rewardCoins;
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

void buildTopBar(engine::Scene& s, engine::SceneObject& canvas, const RaceLogic& logic) {
    auto& top = ui::panel(s, &canvas, "TopBar", ui::top, {0, 10}, {300, 90}, {0, 0, 0, 0.45f}).object();
    logic.game.Timer = &ui::label(s, &top, "Timer", ui::top, {0, 4}, {280, 50}, "00:00", 44);
    logic.board.Laptext = &ui::label(s, &top, "Laptext", ui::bottom, {0, -4}, {280, 34}, "Lap", 26);
}

void buildPlaces(engine::Scene& s, engine::SceneObject& canvas, race::RoadPositionSystem& ranking) {
    auto& places =
        ui::panel(s, &canvas, "Places", ui::topRight, {-10, 10}, {230, 250}, {0, 0, 0, 0.45f}).object();
    ranking.PlayerCarPositionOnScreen =
        &ui::label(s, &places, "PlayerCarPositionOnScreen", ui::top, {0, 6}, {220, 56}, "", 48, colour::gold);
    for (int i = 0; i < race::LapCounter::placeCount; ++i) {
        auto& l = ui::label(s, &places, "PositionName" + std::to_string(i), ui::topLeft,
                            {12, 66.0f + 36.0f * static_cast<float>(i)}, {210, 34}, "", 24);
        l.align = engine::TextAlign::Left;
        ranking.PositionName.push_back(&l);
    }
    ranking.positionLabels = {"1", "2", "3", "4", "5"};
}

race::UIHandler& buildRaceInfo(engine::Scene& s, engine::SceneObject& canvas) {
    auto& info =
        ui::panel(s, &canvas, "RaceInfo", ui::topLeft, {10, 10}, {300, 250}, {0, 0, 0, 0.45f}).object();
    auto& handler = s.create("UIHandler").add<race::UIHandler>();
    auto line = [&](const std::string& name, float y, float h) -> engine::TextLabel& {
        auto& l = ui::label(s, &info, name, ui::topLeft, {10, y}, {280, h}, "", 20);
        l.align = engine::TextAlign::Left;
        return l;
    };
    handler.currentTime = &line("currentTime", 8, 26);
    handler.bestTime = &line("bestTime", 36, 26);
    handler.totalTime = &line("totalTime", 64, 26);
    handler.numberOfCompletedLaps = &line("numberOfCompletedLaps", 92, 26);
    handler.listOfRacingCars = &line("listOfRacingCars", 122, 120);
    return handler;
}

// The line-crossing message, the wrong-way warning and the countdown.
void buildMessages(engine::Scene& s, engine::SceneObject& canvas, const RaceLogic& logic) {
    auto& crossLine =
        ui::label(s, &canvas, "CrossLine", ui::centre, {0, -150}, {900, 60}, "", 38, colour::gold);
    crossLine.setEnabled(false);
    logic.board.CrossLine = &crossLine;
    auto& wrong = ui::panel(s, &canvas, "WrongWayImage", ui::centre, {0, -230}, {420, 80}, colour::warning);
    wrong.object().tag = state::tags::wrongWayImage;
    ui::label(s, &wrong.object(), "Text", ui::centre, {0, 0}, {400, 70}, "WRONG WAY!", 44);

    for (const char* c : {"READY", "3", "2", "1"}) {
        auto& img = ui::panel(s, &canvas, std::string("RaceStart") + c, ui::centre, {0, -40}, {360, 180},
                              {0, 0, 0, 0.55f});
        ui::label(s, &img.object(), "Text", ui::centre, {0, 0}, {340, 170}, c, 110, colour::gold);
        logic.game.RaceStart.push_back(&img.object());
    }
}

// The nitro meter on its button; its flames and motion blur go on the race camera.
vehicle::TouchPedal& buildNitro(engine::Scene& s, engine::SceneObject& controls, engine::Button& nitro,
                                vehicle::RaceCamera& camera) {
    auto& nos = nitro.object().add<race::NosBoost>();
    auto& boost = s.create("BoostPedal", &controls).add<vehicle::TouchPedal>();
    nos.NosFill =
        &ui::panel(s, &nitro.object(), "NosFill", ui::bottom, {0, 0}, {140, 10}, {0.4f, 0.8f, 1.0f, 1});
    nos.Nosbtn = &nitro;
    nitro.onPress.bind(nos, &race::NosBoost::NosPress);
    nitro.onRelease.bind(nos, &race::NosBoost::NosUp);
    auto& flames = s.create("Nosparticle", &camera.object());
    flames.local.position = {0, -1.0f, 4.0f};
    nos.Nosparticle = &flames.add<engine::ParticleSystem>();
    nos.MotionEffect = &camera.object().add<engine::MotionBlur>();
    nos.MotionEffect->setEnabled(false);
    return boost;
}

RaceControls buildControls(engine::Scene& s, engine::SceneObject& canvas, vehicle::RaceCamera& camera,
                           race::GamePlay& game) {
    auto& root = ui::fill(s, &canvas, "Controls");
    auto& left = control(s, root, "Leftbtn", ui::bottomLeft, {30, -30}, {130, 130}, "<");
    auto& right = control(s, root, "Rightbtn", ui::bottomLeft, {180, -30}, {130, 130}, ">");
    auto& gas = control(s, root, "Racebutton", ui::bottomRight, {-30, -30}, {140, 170}, "GAS");
    auto& brake = control(s, root, "brakebutton", ui::bottomRight, {-190, -30}, {130, 130}, "BRAKE");
    auto& nitro = control(s, root, "Nosbtn", ui::bottomRight, {-30, -220}, {140, 80}, "NITRO",
                          {0.2f, 0.5f, 1.0f, 0.6f});
    auto& cam = control(s, root, "Camerabtn", ui::topRight, {-250, 10}, {90, 60}, "CAM");
    auto& reset = control(s, root, "ResetButton", ui::topRight, {-350, 10}, {90, 60}, "RESET");
    auto& pause = control(s, root, "pause", ui::topLeft, {320, 10}, {90, 60}, "II");
    auto& gasPedal = pedal(gas);
    auto& brakePedal = pedal(brake);
    auto& leftPedal = pedal(left);
    auto& rightPedal = pedal(right);

    auto& relay = brake.object().add<race::BrakeRelay>();
    relay.GasInput = &gas;
    brake.onPress.bind(relay, &race::BrakeRelay::BrakePress);
    brake.onRelease.bind(relay, &race::BrakeRelay::Brakerelease);
    auto& boost = buildNitro(s, root, nitro, camera);

    cam.onClick.bind(camera, &vehicle::RaceCamera::changeView);
    // the player's truck is placed when the race starts, so it is looked up at the click
    reset.onClick.add([&rt = s.runtime()] {
        if (auto* player = rt.findWithTag(state::tags::player))
            if (auto* respawn = player->get<race::RespawnCheckPoints>()) respawn->Respawn();
    });
    pause.onClick.bind(game, &race::GamePlay::pause);
    game.RaceFinishedOff.push_back(&root);
    return {root,  gas, brake, left,  right,
            nitro, cam, reset, pause, {gasPedal, brakePedal, leftPedal, rightPedal, boost}};
}

void buildTutorial(engine::Scene& s, engine::SceneObject& canvas, const RaceControls& c) {
    auto& t = s.create("TutorialScene").add<frontend::TutorialScene>();
    t.Racebutton = &c.gas.object();
    t.brakebutton = &c.brake.object();
    t.Leftbtn = &c.left.object();
    t.Rightbtn = &c.right.object();
    t.Camerabtn = &c.camera.object();
    t.Nosbtn = &c.nitro.object();
    t.RacebuttonInfo = &hint(s, c.root, "RacebuttonInfo", ui::bottomRight, {-30, -210}, "Hold GAS to drive");
    t.LeftbtnInfo = &hint(s, c.root, "LeftbtnInfo", ui::bottomLeft, {30, -170}, "Steer with < and >");
    t.RightbtnInfo = &hint(s, c.root, "RightbtnInfo", ui::bottomLeft, {30, -230}, "Keep it on the road");
    t.NosbtnInfo = &hint(s, c.root, "NosbtnInfo", ui::bottomRight, {-180, -230}, "NITRO for a burst");
    t.brakebuttonInfo =
        &hint(s, c.root, "brakebuttonInfo", ui::bottomRight, {-190, -170}, "BRAKE to slow down");
    t.CamerabtnInfo = &hint(s, c.root, "CamerabtnInfo", ui::topRight, {-250, 80}, "CAM changes the view");
    c.gas.onPress.bind(t, &frontend::TutorialScene::RacebtnPress);
    c.left.onPress.bind(t, &frontend::TutorialScene::leftrightbtnPress);
    c.right.onPress.bind(t, &frontend::TutorialScene::leftrightbtnPress);
    c.nitro.onPress.bind(t, &frontend::TutorialScene::NosbtnPress);
    c.brake.onPress.bind(t, &frontend::TutorialScene::brakebtnPress);
    c.camera.onPress.bind(t, &frontend::TutorialScene::cambtnPress);
    ui::button(s, &canvas, "nextlevel", ui::top, {0, 110}, {300, 64}, "Continue to the race",
               colour::buttonGreen)
        .onClick.bind(t, &frontend::TutorialScene::nextlevel);
}

void buildMiniMap(engine::Scene& s, engine::SceneObject& parent) {
    auto& map = ui::rect(s, &parent, "MiniMap", ui::bottom, {0, -20}, {220, 220});
    map.add<engine::Image>().color = {0, 0, 0, 0.35f};
    map.add<minimap::MiniMap>();
}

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

void buildResults(engine::Scene& s, engine::SceneObject& canvas, const RaceLogic& logic) {
    race::GamePlay& game = logic.game;
    race::LapCounter& board = logic.board;
    auto& results = ui::panel(s, &canvas, "Results", ui::centre, {0, 0}, {760, 560}, colour::panel).object();
    ui::label(s, &results, "Title", ui::top, {0, 20}, {700, 60}, "RACE RESULTS", 44, colour::gold);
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
        board.FinishPositionText.push_back(&place);
        board.FinishPlayerNameText.push_back(&name);
        board.FinishPositionTime.push_back(&time);
        game.RaceFinishedNameGet.push_back(&name);
    }
    ui::label(s, &results, "CoinsCaption", ui::bottomLeft, {40, -110}, {200, 50}, "Coins", 30);
    logic.score.TotalCoins =
        &ui::label(s, &results, "TotalCoins", ui::bottomLeft, {220, -110}, {300, 50}, "0", 38, colour::gold);
    ui::button(s, &results, "restart", ui::bottomLeft, {40, -25}, {200, 64}, "Again", colour::buttonBlue)
        .onClick.bind(game, &race::GamePlay::restart);
    ui::button(s, &results, "Menubutton", ui::bottom, {0, -25}, {200, 64}, "Menu", colour::buttonGrey)
        .onClick.bind(game, &race::GamePlay::Menubutton);
    ui::button(s, &results, "continuegame", ui::bottomRight, {-40, -25}, {220, 64}, "Continue",
               colour::buttonGreen)
        .onClick.bind(game, &race::GamePlay::continuegame);
    game.RaceFinishedOn.push_back(&results);
}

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
    keys.game = &game;
}

}  // namespace

RaceHud buildRaceHud(engine::Scene& s, race::RoadPositionSystem& ranking, vehicle::RaceCamera& camera,
                     const RaceHudOptions& options) {
    auto& canvas = ui::fill(s, nullptr, "Canvas");
    RaceLogic logic = buildRaceLogic(s, options);
    buildTopBar(s, canvas, logic);
    buildPlaces(s, canvas, ranking);
    race::UIHandler& info = buildRaceInfo(s, canvas);
    buildMessages(s, canvas, logic);
    RaceControls controls = buildControls(s, canvas, camera, logic.game);
    if (options.tutorial) buildTutorial(s, canvas, controls);
    buildMiniMap(s, controls.root);
    buildPause(s, canvas, logic.game);
    buildResults(s, canvas, logic);
    buildRaceKeys(s, controls, logic.game);
    return {canvas, logic, info, controls};
}

}  // namespace scenes
