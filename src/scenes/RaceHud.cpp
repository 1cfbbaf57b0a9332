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
#include "vehicle/RaceCamera.h"
#include "vehicle/TouchPedal.h"

namespace scenes {

using engine::Vec2;
namespace colour = ui::colour;

namespace {

const char* placeWords[] = {"Ist", "2nd", "3rd", "fourth", "fifth"};

engine::Button& control(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                        Vec2 size, const std::string& text, engine::Vec4 c = {1, 1, 1, 0.35f}) {
    return ui::button(s, &parent, name, anchor, pos, size, text, c);
}

vehicle::TouchPedal& pedal(engine::Button& b) { return b.object().add<vehicle::TouchPedal>(); }

engine::SceneObject& hint(engine::Scene& s, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                          Vec2 pos, const std::string& text) {
    auto& h = ui::panel(s, &parent, name, anchor, pos, {300, 54}, {0, 0, 0, 0.7f}).object();
    ui::label(s, &h, "Text", ui::centre, {0, 0}, {290, 50}, text, 22, colour::gold);
    return h;
}

void buildResults(engine::Scene& s, engine::SceneObject& canvas, race::GamePlay& game, race::LapCounter& board,
                  race::ScoreCounting& score) {
    auto& results = ui::panel(s, &canvas, "Results", ui::centre, {0, 0}, {760, 560}, colour::panel).object();
    ui::label(s, &results, "Title", ui::top, {0, 20}, {700, 60}, "RACE RESULTS", 44, colour::gold);
    for (int row = 0; row < 5; ++row) {
        float y = 100.0f + 58.0f * static_cast<float>(row);
        std::string n = std::to_string(row);
        auto& place = ui::label(s, &results, "FinishPositionText" + n, ui::topLeft, {40, y}, {120, 48},
                                placeWords[row], 30, colour::gold);
        auto& name = ui::label(s, &results, "FinishPlayerNameText" + n, ui::topLeft, {170, y}, {380, 48}, "-", 30);
        name.align = engine::TextAlign::Left;
        auto& time = ui::label(s, &results, "FinishPositionTime" + n, ui::topRight, {-40, y}, {160, 48}, "--:--", 30);
        board.FinishPositionText.push_back(&place);
        board.FinishPlayerNameText.push_back(&name);
        board.FinishPositionTime.push_back(&time);
        game.RaceFinishedNameGet.push_back(&name);
    }
    ui::label(s, &results, "CoinsCaption", ui::bottomLeft, {40, -110}, {200, 50}, "Coins", 30);
    score.TotalCoins = &ui::label(s, &results, "TotalCoins", ui::bottomLeft, {220, -110}, {300, 50}, "0", 38, colour::gold);
    ui::button(s, &results, "restart", ui::bottomLeft, {40, -25}, {200, 64}, "Again", colour::buttonBlue)
        .onClick.bind(game, &race::GamePlay::restart);
    ui::button(s, &results, "Menubutton", ui::bottom, {0, -25}, {200, 64}, "Menu", colour::buttonGrey)
        .onClick.bind(game, &race::GamePlay::Menubutton);
    ui::button(s, &results, "continuegame", ui::bottomRight, {-40, -25}, {220, 64}, "Continue", colour::buttonGreen)
        .onClick.bind(game, &race::GamePlay::continuegame);
    game.RaceFinishedOn.push_back(&results);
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

}  // namespace

RaceHud buildRaceHud(engine::Scene& s, vehicle::RaceCamera& camera, const RaceHudOptions& options) {
    RaceHud hud;
    auto& canvas = ui::fill(s, nullptr, "Canvas");
    hud.canvas = &canvas;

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

    auto& scoreObject = s.create("ScoreCounting");
    auto& score = scoreObject.add<race::ScoreCounting>();
    score.speed = 1.5f;

    // clock, laps, places
    auto& top = ui::panel(s, &canvas, "TopBar", ui::top, {0, 10}, {300, 90}, {0, 0, 0, 0.45f}).object();
    game.Timer = &ui::label(s, &top, "Timer", ui::top, {0, 4}, {280, 50}, "00:00", 44);
    board.Laptext = &ui::label(s, &top, "Laptext", ui::bottom, {0, -4}, {280, 34}, "Lap", 26);

    auto& places = ui::panel(s, &canvas, "Places", ui::topRight, {-10, 10}, {230, 250}, {0, 0, 0, 0.45f}).object();
    auto* ranking = s.runtime().findFirst<race::RoadPositionSystem>();
    auto& word = ui::label(s, &places, "PlayerCarPositionOnScreen", ui::top, {0, 6}, {220, 56}, "", 48, colour::gold);
    for (int i = 0; i < 5; ++i) {
        auto& l = ui::label(s, &places, "PositionName" + std::to_string(i), ui::topLeft,
                            {12, 66.0f + 36.0f * static_cast<float>(i)}, {210, 34}, "", 24);
        l.align = engine::TextAlign::Left;
        if (ranking) ranking->PositionName.push_back(&l);
    }
    if (ranking) {
        ranking->PlayerCarPositionOnScreen = &word;
        ranking->positionLabels = {"1", "2", "3", "4", "5"};
    }

    // race info
    auto& info = ui::panel(s, &canvas, "RaceInfo", ui::topLeft, {10, 10}, {300, 250}, {0, 0, 0, 0.45f}).object();
    auto& infoComp = s.create("UIHandler").add<race::UIHandler>();
    auto infoLabel = [&](const std::string& name, float y, float h) -> engine::TextLabel& {
        auto& l = ui::label(s, &info, name, ui::topLeft, {10, y}, {280, h}, "", 20);
        l.align = engine::TextAlign::Left;
        return l;
    };
    infoComp.currentTime = &infoLabel("currentTime", 8, 26);
    infoComp.bestTime = &infoLabel("bestTime", 36, 26);
    infoComp.totalTime = &infoLabel("totalTime", 64, 26);
    infoComp.numberOfCompletedLaps = &infoLabel("numberOfCompletedLaps", 92, 26);
    infoComp.listOfRacingCars = &infoLabel("listOfRacingCars", 122, 120);

    // messages and warnings
    board.CrossLine = &ui::label(s, &canvas, "CrossLine", ui::centre, {0, -150}, {900, 60}, "", 38, colour::gold);
    board.CrossLine->setEnabled(false);
    auto& wrong = ui::panel(s, &canvas, "WrongWayImage", ui::centre, {0, -230}, {420, 80}, colour::warning);
    wrong.object().tag = "WrongWayImage";
    ui::label(s, &wrong.object(), "Text", ui::centre, {0, 0}, {400, 70}, "WRONG WAY!", 44);

    const char* countdown[] = {"READY", "3", "2", "1"};
    for (const char* c : countdown) {
        auto& img = ui::panel(s, &canvas, std::string("RaceStart") + c, ui::centre, {0, -40}, {360, 180},
                              {0, 0, 0, 0.55f});
        ui::label(s, &img.object(), "Text", ui::centre, {0, 0}, {340, 170}, c, 110, colour::gold);
        game.RaceStart.push_back(&img.object());
    }

    // controls
    auto& controls = ui::fill(s, &canvas, "Controls");
    auto& left = control(s, controls, "Leftbtn", ui::bottomLeft, {30, -30}, {130, 130}, "<");
    auto& right = control(s, controls, "Rightbtn", ui::bottomLeft, {180, -30}, {130, 130}, ">");
    auto& gas = control(s, controls, "Racebutton", ui::bottomRight, {-30, -30}, {140, 170}, "GAS");
    auto& brake = control(s, controls, "brakebutton", ui::bottomRight, {-190, -30}, {130, 130}, "BRAKE");
    auto& nitro = control(s, controls, "Nosbtn", ui::bottomRight, {-30, -220}, {140, 80}, "NITRO",
                          {0.2f, 0.5f, 1.0f, 0.6f});
    auto& cam = control(s, controls, "Camerabtn", ui::topRight, {-250, 10}, {90, 60}, "CAM");
    auto& reset = control(s, controls, "ResetButton", ui::topRight, {-350, 10}, {90, 60}, "RESET");
    auto& pauseButton = control(s, controls, "pause", ui::topLeft, {320, 10}, {90, 60}, "II");
    hud.gas = &pedal(gas);
    hud.brake = &pedal(brake);
    hud.left = &pedal(left);
    hud.right = &pedal(right);
    auto& relay = brake.object().add<race::BrakeRelay>();
    relay.GasInput = &gas;
    brake.onPress.bind(relay, &race::BrakeRelay::BrakePress);
    brake.onRelease.bind(relay, &race::BrakeRelay::Brakerelease);

    auto& nos = nitro.object().add<race::NosBoost>();
    hud.boost = &s.create("BoostPedal", &controls).add<vehicle::TouchPedal>();
    auto& fill = ui::panel(s, &nitro.object(), "NosFill", ui::bottom, {0, 0}, {140, 10}, {0.4f, 0.8f, 1.0f, 1});
    nos.NosFill = &fill;
    nos.Nosbtn = &nitro;
    nitro.onPress.bind(nos, &race::NosBoost::NosPress);
    nitro.onRelease.bind(nos, &race::NosBoost::NosUp);
    auto& flames = s.create("Nosparticle", &camera.object());
    flames.local.position = {0, -1.0f, 4.0f};
    nos.Nosparticle = &flames.add<engine::ParticleSystem>();
    nos.MotionEffect = &camera.object().add<engine::MotionBlur>();
    nos.MotionEffect->setEnabled(false);

    cam.onClick.bind(camera, &vehicle::RaceCamera::changeView);
    reset.onClick.add([&rt = s.runtime()] {
        if (auto* player = rt.findWithTag("Player"))
            if (auto* respawn = player->get<race::RespawnCheckPoints>()) respawn->Respawn();
    });
    pauseButton.onClick.bind(game, &race::GamePlay::pause);
    game.RaceFinishedOff.push_back(&controls);

    if (options.tutorial) {
        auto& tutorialObject = s.create("TutorialScene");
        auto& t = tutorialObject.add<frontend::TutorialScene>();
        t.Racebutton = &gas.object();
        t.brakebutton = &brake.object();
        t.Leftbtn = &left.object();
        t.Rightbtn = &right.object();
        t.Camerabtn = &cam.object();
        t.Nosbtn = &nitro.object();
        t.RacebuttonInfo = &hint(s, controls, "RacebuttonInfo", ui::bottomRight, {-30, -210}, "Hold GAS to drive");
        t.LeftbtnInfo = &hint(s, controls, "LeftbtnInfo", ui::bottomLeft, {30, -170}, "Steer with < and >");
        t.RightbtnInfo = &hint(s, controls, "RightbtnInfo", ui::bottomLeft, {30, -230}, "Keep it on the road");
        t.NosbtnInfo = &hint(s, controls, "NosbtnInfo", ui::bottomRight, {-180, -230}, "NITRO for a burst");
        t.brakebuttonInfo = &hint(s, controls, "brakebuttonInfo", ui::bottomRight, {-190, -170}, "BRAKE to slow down");
        t.CamerabtnInfo = &hint(s, controls, "CamerabtnInfo", ui::topRight, {-250, 80}, "CAM changes the view");
        gas.onPress.bind(t, &frontend::TutorialScene::RacebtnPress);
        left.onPress.bind(t, &frontend::TutorialScene::leftrightbtnPress);
        right.onPress.bind(t, &frontend::TutorialScene::leftrightbtnPress);
        nitro.onPress.bind(t, &frontend::TutorialScene::NosbtnPress);
        brake.onPress.bind(t, &frontend::TutorialScene::brakebtnPress);
        cam.onPress.bind(t, &frontend::TutorialScene::cambtnPress);
        ui::button(s, &canvas, "nextlevel", ui::top, {0, 110}, {300, 64}, "Continue to the race", colour::buttonGreen)
            .onClick.bind(t, &frontend::TutorialScene::nextlevel);
    }

    auto& map = ui::rect(s, &controls, "MiniMap", ui::bottom, {0, -20}, {220, 220});
    map.add<engine::Image>().color = {0, 0, 0, 0.35f};
    map.add<minimap::MiniMap>();

    buildPause(s, canvas, game);
    buildResults(s, canvas, game, board, score);

    auto& keys = s.create("RaceKeys").add<RaceKeys>();
    keys.gas = &gas;
    keys.brake = &brake;
    keys.left = &left;
    keys.right = &right;
    keys.nitro = &nitro;
    keys.camera = &cam;
    keys.reset = &reset;
    keys.pause = &pauseButton;
    keys.game = &game;
    return hud;
}

}  // namespace scenes
