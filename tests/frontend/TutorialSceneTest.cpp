/*
 * Walks through the tutorial scene: each handler, called by name, reveals the next controls and
 * swaps the hints, and continuing marks the tutorial done and loads the first level after a delay.
 * The fixture loads the scene and runs one frame in its constructor, so a test begins at the first
 * step. Visibility is compared as strings of six digits, one per control.
 */
#include <string>
#include <vector>

#include "frontend/TutorialScene.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace {

using frontend::TutorialScene;

// This order is shared by the field table in the fixture and by the digits of pattern(), so all
// three must change together.
const char* const kControls[] = {"Racebutton", "brakebutton", "Leftbtn", "Rightbtn", "Camerabtn", "Nosbtn"};

// Menu at 0, "Level1" at 1, the tutorial scene with its six controls and six hints at 2.
class TutorialTest : public testing_support::RuntimeTest {
protected:
    TutorialTest() {
        state::resetStatics();
        addScene("Menu", [](engine::Scene&) {});
        addScene("Level1", [](engine::Scene&) {});
        tutorialIndex = addScene("Tutorial", [this](engine::Scene& s) {
            tutorial = &s.create("Tutorial").add<TutorialScene>();
            auto& t = *tutorial;
            engine::Ref<engine::SceneObject>* fields[] = {
                &t.Racebutton,  &t.brakebutton,  &t.Leftbtn,        &t.Rightbtn,
                &t.Camerabtn,   &t.Nosbtn,       &t.RacebuttonInfo, &t.brakebuttonInfo,
                &t.LeftbtnInfo, &t.RightbtnInfo, &t.CamerabtnInfo,  &t.NosbtnInfo};
            // The first six passes make the controls and the last six their hints: i = 7 gives
            // kControls[1] + "Info", "brakebuttonInfo", which matches fields[7].
            for (int i = 0; i < 12; ++i) {
                std::string name = std::string(kControls[i % 6]) + (i < 6 ? "" : "Info");
                *fields[i] = &s.create(name);
            }
        });
        load(tutorialIndex);
        frames(1);
    }
    ~TutorialTest() override { state::resetStatics(); }

    // The active ones among the six controls (or their hints), as a string of 0s and 1s in
    // the order race, brake, left, right, camera, nitro.
    std::string pattern(bool hints) {
        std::string out;
        for (const char* c : kControls) {
            std::string name = std::string(c) + (hints ? "Info" : "");
            out += runtime.findByName(name)->activeSelf() ? '1' : '0';
        }
        return out;
    }

    int tutorialIndex = 0;
    TutorialScene* tutorial = nullptr;
};

TEST_F(TutorialTest, RegistersEveryHandlerByName) {
    for (const char* op : {"RacebtnPress", "leftrightbtnPress", "NosbtnPress", "brakebtnPress", "cambtnPress",
                           "nextlevel", "loadscene"})
        EXPECT_NE(TutorialScene::componentType().find(op), nullptr) << op;
}

TEST_F(TutorialTest, StartShowsOnlyTheAcceleratorAndItsHint) {
    EXPECT_EQ(pattern(false), "100000");
    EXPECT_EQ(pattern(true), "100000");
    EXPECT_EQ(tutorial->flag1 + tutorial->flag2 + tutorial->flag3 + tutorial->flag4 + tutorial->flag5 +
                  tutorial->flag6,
              0);
}

// Controls add up while hints are replaced: after RacebtnPress, "101100" shows race, left and
// right, and "001100" shows just the two steering hints. Each handler sets its own flag, which is
// what makes a second call do nothing.
TEST_F(TutorialTest, StepsRevealTheControlsInOrderAndEachRunsOnce) {
    struct Step {
        const char* handler;
        const char* controls;
        const char* hints;
    };
    const Step steps[] = {
        {"RacebtnPress", "101100", "001100"}, {"leftrightbtnPress", "101101", "000001"},
        {"NosbtnPress", "111101", "010000"},  {"brakebtnPress", "111111", "000010"},
        {"cambtnPress", "111111", "000000"},
    };
    int* flags[] = {&tutorial->flag1, &tutorial->flag2, &tutorial->flag3, &tutorial->flag4, &tutorial->flag5};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(steps[i].handler);
        ASSERT_TRUE(tutorial->invoke(steps[i].handler));
        EXPECT_EQ(pattern(false), steps[i].controls);
        EXPECT_EQ(pattern(true), steps[i].hints);
        EXPECT_EQ(*flags[i], 1);
        // a second press of the same control, e.g. right after left, changes nothing
        runtime.findByName("Leftbtn")->setActive(false);
        // RacebtnPress reveals Leftbtn, so if it ran again the button switched off by hand would
        // come back on.
        tutorial->invoke(steps[i].handler);
        EXPECT_FALSE(runtime.findByName("Leftbtn")->activeSelf());
        // Restored, because the next step's pattern expects it to be visible.
        runtime.findByName("Leftbtn")->setActive(true);
    }
    EXPECT_EQ(tutorial->flag6, 0);
}

// Covers leaving after 0 to 5 finished steps. LapsCheck, set by the menu beforehand, must pass
// through the tutorial unchanged.
TEST_F(TutorialTest, ContinueFromAnyStepMarksTheTutorialDoneAndLoadsTheFirstLevel) {
    for (int done = 0; done <= 5; ++done) {
        SCOPED_TRACE(done);
        state::Menu::LapsCheck = 1;  // left by the menu at level position 4
        // Loading again builds a new component and points `tutorial` at it, so every pass starts
        // from the first step.
        load(tutorialIndex);
        frames(1);
        const char* handlers[] = {"RacebtnPress", "leftrightbtnPress", "NosbtnPress", "brakebtnPress",
                                  "cambtnPress"};
        for (int i = 0; i < done; ++i) tutorial->invoke(handlers[i]);
        // The previous pass left this key set; deleting it makes the check below prove that this
        // call to nextlevel wrote it.
        runtime.prefs().deleteKey(state::keys::TutorialDone);
        tutorial->nextlevel();
        EXPECT_EQ(runtime.prefs().getInt(state::keys::TutorialDone), 1);
        // nextlevel sets the preference without saving it at once, so the change is still pending
        // here.
        EXPECT_TRUE(runtime.prefs().hasUnsavedChanges());
        // As in the menu, the load comes three seconds later: not yet at 2.9, done at 3.1.
        seconds(2.9f);
        EXPECT_EQ(runtime.activeScene().buildIndex(), tutorialIndex);
        seconds(0.2f);
        EXPECT_EQ(runtime.activeScene().buildIndex(), 1);
        EXPECT_EQ(state::Menu::LapsCheck, 1);
    }
}

}  // namespace
