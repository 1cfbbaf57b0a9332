#include "frontend/TutorialScene.h"

#include "engine/Runtime.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace frontend {

namespace {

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

constexpr unsigned startPattern = Race | RaceInfo;
constexpr unsigned steerPattern = Race | Left | Right | LeftInfo | RightInfo;
constexpr unsigned nosPattern = Race | Left | Right | Nos | NosInfo;
constexpr unsigned brakePattern = Race | Brake | Left | Right | Nos | BrakeInfo;
constexpr unsigned cameraPattern = Race | Brake | Left | Right | Camera | Nos | CameraInfo;
constexpr unsigned allControls = Race | Brake | Left | Right | Camera | Nos;

}  // namespace

const engine::ComponentType& TutorialScene::componentType() {
    using T = TutorialScene;
    static const auto t = engine::makeType<T>("TutorialScene", {{"RacebtnPress", &T::RacebtnPress},
                                                                {"leftrightbtnPress", &T::leftrightbtnPress},
                                                                {"NosbtnPress", &T::NosbtnPress},
                                                                {"brakebtnPress", &T::brakebtnPress},
                                                                {"cambtnPress", &T::cambtnPress},
                                                                {"nextlevel", &T::nextlevel},
                                                                {"loadscene", &T::loadscene}});
    return t;
}

void TutorialScene::showPattern(unsigned pattern) {
    engine::Ref<engine::SceneObject>* objects[] = {
        &Racebutton,     &brakebutton,     &Leftbtn,     &Rightbtn,     &Camerabtn,     &Nosbtn,
        &RacebuttonInfo, &brakebuttonInfo, &LeftbtnInfo, &RightbtnInfo, &CamerabtnInfo, &NosbtnInfo};
    for (unsigned i = 0; i < 12; ++i)
        if (auto* o = objects[i]->get()) o->setActive((pattern & (1u << i)) != 0);
}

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
    callAfter("loadscene", 3.0f);
    runtime().prefs().setInt(state::keys::TutorialDone, 1);
}

void TutorialScene::loadscene() { runtime().loadScene(state::scenes::firstLevel); }

void TutorialScene::eachRef(const engine::RefVisitor& visit) {
    for (auto* r : {&Racebutton, &brakebutton, &Leftbtn, &Rightbtn, &Camerabtn, &Nosbtn, &RacebuttonInfo,
                    &brakebuttonInfo, &LeftbtnInfo, &RightbtnInfo, &CamerabtnInfo, &NosbtnInfo})
        visit(r->handleRef());
}

}  // namespace frontend
