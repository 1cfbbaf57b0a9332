/*
 * Checks presentation helpers with plain values: fitting the 720-high canvas into a window,
 * mapping window pixels back to canvas points, naming keys, grouping paint runs and telling a
 * software renderer by its name. letterbox and windowToCanvas describe the same fit from opposite
 * directions, so their tables share window sizes and have to change together. Each test walks a
 * table and labels a failure with its row.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "present/Canvas.h"
#include "present/Renderer.h"
#include "present/Window.h"

namespace {

TEST(Canvas, LetterboxesTheCanvasInsideAnyWindow) {
    struct Case {
        int w, h;
        present::Viewport expected;
    };
    // The picture's shape stays between 16:9 and 21:9. A 1920x1200 window gives a height of 1920 *
    // 9 / 16 = 1080, and the spare 120 pixels split into bars of 60. At 2560x1080 the width stops
    // at 1080 * 21 / 9 = 2520, leaving 20 on each side. For 1000x720 the height of 562.5 is
    // rounded to 563.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1080, {0, 0, 1920, 1080}},
        {640, 360, {0, 0, 640, 360}},
        {1920, 1200, {0, 60, 1920, 1080}},  // taller: bars above and below
        {1000, 720, {0, 78, 1000, 563}},
        {2520, 1080, {0, 0, 2520, 1080}},  // 21:9: a wider canvas, no bars
        {1680, 720, {0, 0, 1680, 720}},
        {2400, 1080, {0, 0, 2400, 1080}},   // 20:9
        {2560, 1080, {20, 0, 2520, 1080}},  // wider than 21:9: bars left and right
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        present::Viewport v = present::letterbox(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        // Compared with the engine's own formula, so that the interface is laid out for the same
        // width the picture shows, even for an empty window.
        EXPECT_NEAR(v.canvasWidth, engine::canvasWidthFor(c.w, c.h), 0.01f);
    }
}

TEST(Canvas, MapsWindowPixelsToCanvasPoints) {
    struct Case {
        int w, h;
        float x, y;
        float cx, cy;
    };
    // At 1920x1200 the picture starts at y = 60 with a scale of 1.5, so pixel (960, 1140) becomes
    // (960 / 1.5, 1080 / 1.5) = (640, 720).
    const Case cases[] = {
        {1280, 720, 0, 0, 0, 0},
        {1280, 720, 640, 360, 640, 360},
        {640, 360, 320, 180, 640, 360},       // half-size window
        {1920, 1080, 1920, 1080, 1280, 720},  // scaled up, far corner
        {1920, 1200, 960, 60, 640, 0},        // top of the picture under the top bar
        {1920, 1200, 960, 1140, 640, 720},    // bottom of the picture
        {2520, 1080, 2520, 1080, 1680, 720},  // 21:9, far corner of the wider canvas
        {2520, 1080, 1260, 540, 840, 360},
        {2560, 1080, 20, 540, 0, 360},  // left edge beside the left bar
        {2560, 1080, 2540, 540, 1680, 360},
    };
    for (const Case& c : cases) {
        engine::Vec2 p = present::windowToCanvas({c.x, c.y}, c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        EXPECT_NEAR(p.x, c.cx, 0.01f);
        EXPECT_NEAR(p.y, c.cy, 0.01f);
    }
}

TEST(Canvas, PointsOnTheBarsFallOutsideTheCanvas) {
    // Results are not clamped to the canvas: y = 20 is 40 pixels above the picture and gives about
    // -27, so a caller can tell a bar from the picture's edge.
    engine::Vec2 top = present::windowToCanvas({960, 20}, 1920, 1200);
    engine::Vec2 left = present::windowToCanvas({10, 540}, 2560, 1080);
    engine::Vec2 right = present::windowToCanvas({2550, 540}, 2560, 1080);
    EXPECT_LT(top.y, 0.0f);
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GT(right.x, 1680.0f);
}

TEST(Canvas, NamesKeysAsTheGameKnowsThem) {
    struct Case {
        int key;
        const char* name;
    };
    // Keypad Enter and the keypad digits share the names of the main keys, and letters come out in
    // upper case.
    const Case cases[] = {
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
        {SDLK_SPACE, "Space"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_F5, "F5"},
        {SDLK_F12, "F12"},
        {SDLK_a, "A"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_7, "7"},
        {SDLK_KP_0, "0"},
        {SDLK_KP_9, "9"},
        {SDLK_UNKNOWN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(present::keyName(c.key), c.name) << "key " << c.key;
}

}  // namespace

// The GL renderer names that drivers report: the CPU rasterisers, and cards that are not.
// Widgets are painted in runs of one texture; grouping them must leave every pair of runs
// that overlap in the order they were painted, or a panel would cover its own label.
TEST(Canvas, GroupsPaintRunsByTextureWithoutReorderingWhatOverlaps) {
    using Groups = std::vector<std::vector<std::size_t>>;
    // Boxes are 10 by 10, so corners at 0 and 5 overlap while corners at 0 and 10 only touch.
    auto at = [](float x, float y) { return engine::Rect{{x, y}, {x + 10.0f, y + 10.0f}}; };
    const unsigned flat = 0, glyphs = 7, disc = 9;
    struct Case {
        const char* what;
        std::vector<present::PaintRun> runs;
        Groups expected;
    };
    // Expected groups hold indices into runs. In the third case run 3 overlaps the disc of run 2,
    // so it cannot move back to run 0 and opens its own group; run 4 overlaps neither and joins
    // run 1.
    const Case cases[] = {
        {"panels with their labels, side by side",
         {{flat, at(0, 0)}, {glyphs, at(0, 0)}, {flat, at(20, 0)}, {glyphs, at(20, 0)}, {flat, at(40, 0)}},
         {{0, 2, 4}, {1, 3}}},
        {"a panel over an earlier label stays after it",
         {{flat, at(0, 0)}, {glyphs, at(0, 0)}, {flat, at(5, 5)}, {glyphs, at(5, 5)}},
         {{0}, {1}, {2}, {3}}},
        {"a run joins its texture's group past groups it does not overlap only",
         {{flat, at(0, 0)}, {glyphs, at(0, 0)}, {disc, at(40, 0)}, {flat, at(40, 0)}, {glyphs, at(60, 0)}},
         {{0}, {1, 4}, {2}, {3}}},
        {"boxes that only touch do not overlap",
         {{glyphs, at(0, 0)}, {flat, at(10, 0)}, {glyphs, at(20, 0)}},
         {{0, 2}, {1}}},
        {"nothing to paint", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(present::paintGroups(c.runs), c.expected) << c.what;
}

TEST(SoftwareRasteriser, IsToldFromTheRenderersName) {
    struct Row {
        const char* renderer;
        bool software;
    };
    // The telling word may sit in the middle of a longer name, as SwiftShader does. "LLVM" alone
    // proves nothing, since a real card's row contains it too.
    for (const Row& row :
         {Row{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Row{"softpipe", true},
          Row{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)))", true},
          Row{"Software Rasterizer", true}, Row{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Row{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
          Row{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false}, Row{"", false}})
        EXPECT_EQ(present::isSoftwareRasteriser(row.renderer), row.software) << row.renderer;
}
