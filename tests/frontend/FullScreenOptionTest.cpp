/*
 * Checks that F5 switches between a window and full screen at the display's size, here 2560 by
 * 1440. Each press is held for six frames and then released, so a switch that repeated while the
 * key is down would show up as a wrong final state.
 */
#include "engine/Render.h"
#include "frontend/FullScreenOption.h"
#include "support/TestRuntime.h"

namespace {

class FullScreenOptionTest : public testing_support::RuntimeTest {
protected:
    FullScreenOptionTest() {
        load(addScene("Menu",
                      [](engine::Scene& s) { s.create("FullScreen").add<frontend::FullScreenOption>(); }));
        runtime.renderSettings().displayWidth = 2560;
        runtime.renderSettings().displayHeight = 1440;
        frames(1);
    }
    void pressF5() {
        runtime.input().keyDown("F5");
        frames(1);
        frames(5);  // held: no further switch
        runtime.input().keyUp("F5");
        frames(1);
    }
};

TEST_F(FullScreenOptionTest, F5TwiceReturnsToTheStartingWindow) {
    pressF5();
    auto& r = runtime.renderSettings();
    EXPECT_TRUE(r.fullScreen);
    EXPECT_EQ(r.width, 2560);
    EXPECT_EQ(r.height, 1440);
    pressF5();
    EXPECT_FALSE(r.fullScreen);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720);
}

TEST_F(FullScreenOptionTest, FirstPressFromFullScreenGivesA1280By720Window) {
    // No window size has been seen before this press, so the 1280 by 720 expected below cannot be
    // a remembered one.
    runtime.renderSettings().setResolution(1920, 1080, true);
    pressF5();
    auto& r = runtime.renderSettings();
    EXPECT_FALSE(r.fullScreen);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720);
    pressF5();
    EXPECT_TRUE(r.fullScreen);
}

}  // namespace
