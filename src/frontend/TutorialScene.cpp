/*
 * Walks the player through the driving controls by switching scene objects on and off from bit
 * masks. onStart shows the first pattern, and a press handler calls step, which shows the next
 * pattern once and then latches its own flag. The handlers do not look at each other's flags, so
 * the order of the lesson rests on which buttons the current pattern leaves active.
 */
#include "frontend/TutorialScene.h"

#include "engine/Runtime.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace frontend {

namespace {

// Bit i stands for entry i of the array in showPattern, so both lists must keep the same order. A
// hint's bit is its control's bit shifted left by six.
enum : unsigned {
    Race = 1u << 0,
    Brake = 1u << 1,
    Left = 1u << 2,
    Right = 1u << 3,
    Camera = 1u << 4,
    Nos = 1u << 5,
    RaceInfo = 1u << 6,
    BrakeInfo = 1u << 7,
    LeftInfo = 1u << 8,
    RightInfo = 1u << 9,
    CameraInfo = 1u << 10,
    NosInfo = 1u << 11,
};

// Each pattern is the whole picture, not an addition: steerPattern leaves out RaceInfo, so the
// first hint goes away when the steering step appears.
constexpr unsigned startPattern = Race | RaceInfo;
constexpr unsigned steerPattern = Race | Left | Right | LeftInfo | RightInfo;
constexpr unsigned nosPattern = Race | Left | Right | Nos | NosInfo;
constexpr unsigned brakePattern = Race | Brake | Left | Right | Nos | BrakeInfo;
constexpr unsigned cameraPattern = Race | Brake | Left | Right | Camera | Nos | CameraInfo;
constexpr unsigned allControls = Race | Brake | Left | Right | Camera | Nos;

}  // namespace

void TutorialScene::describe(engine::Describe<TutorialScene>& d) {
    d.name("TutorialScene");
    d.link("Racebutton", &TutorialScene::Racebutton);
    d.link("brakebutton", &TutorialScene::brakebutton);
    d.link("Leftbtn", &TutorialScene::Leftbtn);
    d.link("Rightbtn", &TutorialScene::Rightbtn);
    d.link("Camerabtn", &TutorialScene::Camerabtn);
    d.link("Nosbtn", &TutorialScene::Nosbtn);
    d.link("RacebuttonInfo", &TutorialScene::RacebuttonInfo);
    d.link("brakebuttonInfo", &TutorialScene::brakebuttonInfo);
    d.link("LeftbtnInfo", &TutorialScene::LeftbtnInfo);
    d.link("RightbtnInfo", &TutorialScene::RightbtnInfo);
    d.link("CamerabtnInfo", &TutorialScene::CamerabtnInfo);
    d.link("NosbtnInfo", &TutorialScene::NosbtnInfo);
    d.op("RacebtnPress", &TutorialScene::RacebtnPress);
    d.op("leftrightbtnPress", &TutorialScene::leftrightbtnPress);
    d.op("NosbtnPress", &TutorialScene::NosbtnPress);
    d.op("brakebtnPress", &TutorialScene::brakebtnPress);
    d.op("cambtnPress", &TutorialScene::cambtnPress);
    d.op("nextlevel", &TutorialScene::nextlevel);
    d.op("loadscene", &TutorialScene::loadscene);
}

// Sets all twelve objects, passing over empty links. startPattern is 1 + 64 = 65, so entries 0 and
// 6 go on and the other ten go off.
void TutorialScene::showPattern(unsigned pattern) {
    engine::Ref<engine::SceneObject>* objects[] = {
        &Racebutton,     &brakebutton,     &Leftbtn,     &Rightbtn,     &Camerabtn,     &Nosbtn,
        &RacebuttonInfo, &brakebuttonInfo, &LeftbtnInfo, &RightbtnInfo, &CamerabtnInfo, &NosbtnInfo};
    for (unsigned i = 0; i < 12; ++i)
        if (auto* o = objects[i]->get()) o->setActive((pattern & (1u << i)) != 0);
}

// A control stays in use after its step, so without the flag a second race press would bring back
// steerPattern and hide later controls.
void TutorialScene::step(int& flag, unsigned pattern) {
    if (flag != 0) return;
    showPattern(pattern);
    flag = 1;
}

void TutorialScene::onStart() {
    showPattern(startPattern);
    flag1 = flag2 = flag3 = flag4 = flag5 = flag6 = 0;
}

void TutorialScene::RacebtnPress() { step(flag1, steerPattern); }
void TutorialScene::leftrightbtnPress() { step(flag2, nosPattern); }
void TutorialScene::NosbtnPress() { step(flag3, brakePattern); }
void TutorialScene::brakebtnPress() { step(flag4, cameraPattern); }
void TutorialScene::cambtnPress() { step(flag5, allControls); }

void TutorialScene::nextlevel() {
    // Names the action registered in describe, so the two strings must agree. The tutorial is
    // marked done now, not after the three seconds.
    callAfter("loadscene", 3.0f);
    runtime().prefs().setInt(state::keys::TutorialDone, 1);
}

void TutorialScene::loadscene() { runtime().loadScene(state::scenes::firstLevel); }

}  // namespace frontend
