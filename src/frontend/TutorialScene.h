#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
}

namespace frontend {

// Reveals the on-screen driving controls and their hints one step at a time; its continue
// action marks the tutorial done and goes on to the first level.
class TutorialScene : public engine::ComponentOf<TutorialScene> {
public:
    static void describe(engine::Describe<TutorialScene>& d);

    engine::Ref<engine::SceneObject> Racebutton, brakebutton, Leftbtn, Rightbtn, Camerabtn, Nosbtn;
    engine::Ref<engine::SceneObject> RacebuttonInfo, brakebuttonInfo, LeftbtnInfo, RightbtnInfo,
        CamerabtnInfo, NosbtnInfo;
    int flag1 = 0, flag2 = 0, flag3 = 0, flag4 = 0, flag5 = 0, flag6 = 0;

    void onStart() override;

    void RacebtnPress();
    void leftrightbtnPress();
    void NosbtnPress();
    void brakebtnPress();
    void cambtnPress();
    void nextlevel();
    void loadscene();

private:
    // Bits in the order of `objects()`: the six controls, then their six hints.
    void showPattern(unsigned pattern);
    void step(int& flag, unsigned pattern);
};

}  // namespace frontend
