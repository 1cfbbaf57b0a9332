#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "engine/SceneObject.h"
#include "present/FrameImage.h"
#include "present/Renderer.h"
#include "present/Screenshot.h"
#include "support/TestRuntime.h"

namespace {

struct Pixel {
    int r, g, b;
};

// A camera at z = -6 looking down +z at a red box, a half-filled green bar near the
// bottom left and a white label near the top right, over the camera's sky.
class RenderTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        // No display needed: SDL renders through EGL.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        int index = addScene("look", [this](engine::Scene& s) {
            auto& cam = s.create("camera");
            cam.local.position = {0.0f, 0.0f, -6.0f};
            camera = &cam.add<engine::Camera>();
            camera->background = {0.2f, 0.4f, 0.8f, 1.0f};

            box = &s.create("box");
            auto& mr = box->add<engine::MeshRenderer>();
            mr.mesh = &runtime.assets().addMesh("box", engine::Mesh::box({2.0f, 2.0f, 2.0f}));
            mr.material = &runtime.assets().material("red", {1.0f, 0.0f, 0.0f, 1.0f});

            bar = &s.create("bar");
            auto& r = bar->add<engine::UiRect>();
            r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
            r.position = {100.0f, 500.0f};
            r.size = {400.0f, 100.0f};
            image = &bar->add<engine::Image>();
            image->color = {0.0f, 1.0f, 0.0f, 1.0f};
            image->fillAmount = 0.5f;

            auto& text = s.create("label");
            auto& tr = text.add<engine::UiRect>();
            tr.anchorMin = tr.anchorMax = tr.pivot = {0.0f, 0.0f};
            tr.position = {800.0f, 80.0f};
            tr.size = {400.0f, 120.0f};
            label = &text.add<engine::TextLabel>();
            label->text = "HELLO";
            label->fontSize = 72.0f;
            label->color = {1.0f, 1.0f, 1.0f, 1.0f};
        });
        load(index);
        frames(1);
    }

    // Renders, or skips the test when this machine has no GL at all.
    void render(int w = 1280, int h = 720) {
        std::string error;
        if (!present::renderToPixels(runtime, w, h, pixels, error)) {
            if (error.rfind("cannot draw without a window", 0) == 0)
                GTEST_SKIP() << "no OpenGL here: " << error;
            FAIL() << error;
        }
        width = w;
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h * 4);
    }
    Pixel at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    int brightIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel p = at(x, y); p.r > 200 && p.g > 200 && p.b > 200) ++n;
        return n;
    }
    static bool isSky(Pixel p) {
        return std::abs(p.r - 51) < 4 && std::abs(p.g - 102) < 4 && std::abs(p.b - 204) < 4;
    }
    static bool isRed(Pixel p) { return p.r > 100 && p.g < 30 && p.b < 30; }

    engine::Camera* camera = nullptr;
    engine::SceneObject* box = nullptr;
    engine::SceneObject* bar = nullptr;
    engine::Image* image = nullptr;
    engine::TextLabel* label = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0;
};

TEST_F(RenderTest, DrawsTheBoxTheBarAndTheLabelWhereTheyBelong) {
    render();
    if (IsSkipped()) return;
    EXPECT_TRUE(isRed(at(640, 360)));
    EXPECT_TRUE(isSky(at(20, 20)));
    EXPECT_TRUE(isSky(at(640, 120)));  // above the box
    Pixel filled = at(150, 550), empty = at(450, 550);
    EXPECT_TRUE(filled.g > 240 && filled.r < 10 && filled.b < 10);
    EXPECT_TRUE(isSky(empty)) << "only half the bar is filled";
    EXPECT_GT(brightIn(800, 80, 1200, 200), 800) << "the label's letters";
    EXPECT_EQ(brightIn(600, 80, 790, 200), 0);
}

TEST_F(RenderTest, ATextDrawnAfterItsAtlasGrewShowsTheGlyphsPlacedBefore) {
    render();
    if (IsSkipped()) return;
    std::vector<bool> alone;
    for (int y = 80; y < 200; ++y)
        for (int x = 800; x < 1200; ++x) alone.push_back(brightIn(x, y, x + 1, y + 1) == 1);
    // In one frame: HELLO places its letters, a line of all Latin-1 at the same size outgrows
    // the atlas's texture, and HELLO again, lower, draws from the texture that replaced it.
    auto add = [&](const std::string& name, engine::Vec2 at, std::string text, engine::TextAlign align) {
        auto& o = box->scene().create(name);
        auto& r = o.add<engine::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
        r.position = at;
        r.size = {400.0f, 120.0f};
        auto& l = o.add<engine::TextLabel>();
        l.text = std::move(text);
        l.fontSize = label->fontSize;
        l.color = label->color;
        l.align = align;
    };
    std::string all;
    for (int c = 33; c < 127; ++c) all += static_cast<char>(c);
    add("everything", {0.0f, 600.0f}, all, engine::TextAlign::Left);
    add("again", {800.0f, 300.0f}, "HELLO", label->align);
    render();
    std::vector<bool> after;
    for (int y = 300; y < 420; ++y)
        for (int x = 800; x < 1200; ++x) after.push_back(brightIn(x, y, x + 1, y + 1) == 1);
    EXPECT_GT(std::count(alone.begin(), alone.end(), true), 800);
    EXPECT_EQ(after, alone) << "the same letters in the same pixels";
}

TEST_F(RenderTest, AMeshOnlyTheRendererReadsLetsItsVerticesGoOnceDrawnAndIsStillDrawn) {
    auto& mr = *box->get<engine::MeshRenderer>();
    const engine::Mesh& shared = *mr.mesh;
    const engine::Mesh& only = runtime.assets().addMesh("only", engine::Mesh::box({2.0f, 2.0f, 2.0f}), true);
    mr.mesh = &only;
    render();
    if (IsSkipped()) return;
    EXPECT_TRUE(isRed(at(640, 360)));
    EXPECT_TRUE(only.vertices.empty() && only.indices.empty()) << "the driver holds the copy";
    EXPECT_FALSE(shared.vertices.empty()) << "a mesh others may read keeps its vertices";

    // drawn from what was uploaded, wherever its object goes
    box->local.position = {3.0f, 0.0f, 0.0f};
    render();
    EXPECT_TRUE(isRed(at(1000, 360)));
    EXPECT_TRUE(isSky(at(640, 360)));

    // rebuilt under its name, smaller: the new one is uploaded and its vertices go too
    box->local.position = {0.0f, 0.0f, 0.0f};
    runtime.assets().addMesh("only", engine::Mesh::box({0.5f, 0.5f, 0.5f}), true);
    render();
    EXPECT_TRUE(isRed(at(640, 360)));
    EXPECT_TRUE(isSky(at(640 + 80, 360))) << "the old, bigger box is not drawn";
    EXPECT_TRUE(only.vertices.empty());

    // added again as a mesh others read, it keeps its vertices after drawing
    runtime.assets().addMesh("only", engine::Mesh::box({2.0f, 2.0f, 2.0f}));
    render();
    EXPECT_TRUE(isRed(at(640 + 80, 360)));
    EXPECT_FALSE(only.vertices.empty());
}

TEST_F(RenderTest, AVertexTintBrightensTheMaterialAsMuchAsABrighterMaterialDoes) {
    // a dark material four times over, as the banded barriers are, and the same colour plain
    auto& mr = *box->get<engine::MeshRenderer>();
    engine::Mesh bright = engine::Mesh::box({2.0f, 2.0f, 2.0f});
    for (auto& v : bright.vertices) v.color = engine::Vec3(4.0f, 3.0f, 0.5f);
    mr.mesh = &runtime.assets().addMesh("bright", std::move(bright));
    mr.material = &runtime.assets().material("dim", {0.2f, 0.1f, 0.4f, 1.0f});
    render();
    if (IsSkipped()) return;
    Pixel tinted = at(640, 360);
    mr.mesh = &runtime.assets().addMesh("plain", engine::Mesh::box({2.0f, 2.0f, 2.0f}));
    mr.material = &runtime.assets().material("plain", {0.8f, 0.3f, 0.2f, 1.0f});
    render();
    Pixel plain = at(640, 360);
    EXPECT_GT(plain.r, 60);
    EXPECT_NEAR(tinted.r, plain.r, 2);
    EXPECT_NEAR(tinted.g, plain.g, 2);
    EXPECT_NEAR(tinted.b, plain.b, 2);
}

TEST_F(RenderTest, AMeshWithCopiesIsDrawnAtEachCopysPlaceAndNotAtItsObject) {
    auto& mr = *box->get<engine::MeshRenderer>();
    // the copies are relative to the object, which moves them all
    mr.copies = {glm::translate(engine::Mat4(1.0f), {-3.0f, 0.0f, 0.0f}),
                 glm::translate(engine::Mat4(1.0f), {1.5f, 0.0f, 0.0f}) *
                     glm::scale(engine::Mat4(1.0f), engine::Vec3(0.5f))};
    box->local.position = {1.5f, 0.0f, 0.0f};
    render();
    if (IsSkipped()) return;
    EXPECT_TRUE(isRed(at(640 - 200, 360))) << "the first copy, 1.5 m left of the centre";
    EXPECT_TRUE(isRed(at(640 + 360, 360))) << "the second, 3 m right";
    EXPECT_TRUE(isSky(at(640 + 360 + 90, 360))) << "the second is half the size";
    EXPECT_TRUE(isSky(at(640 + 180, 360))) << "nothing at the object itself";
    EXPECT_TRUE(isSky(at(640, 360)));
}

TEST_F(RenderTest, MeshesOfTheSameTrianglesShareTheirIndicesUntilTheLastOfThemGoes) {
    render();  // makes a GL context current
    if (IsSkipped()) return;
    present::Renderer renderer;
    ASSERT_EQ(renderer.error(), "");
    auto draw = [&] {
        std::string error;
        ASSERT_TRUE(present::drawToPixels(renderer, runtime, 1280, 720, pixels, error)) << error;
    };
    auto added = [&](const char* name, engine::Mesh mesh, float x) {
        auto& o = runtime.activeScene().create(name);
        o.local.position = {x, 0.0f, 0.0f};
        auto& mr = o.add<engine::MeshRenderer>();
        mr.mesh = &runtime.assets().addMesh(name, std::move(mesh));
        mr.material = box->get<engine::MeshRenderer>()->material;
        frames(1);
        draw();
        return renderer.meshBytesHeld();
    };
    draw();
    const std::size_t alone = renderer.meshBytesHeld();
    // the same triangles over other vertices, then as many triangles in another order
    const std::size_t same = added("small", engine::Mesh::box({1.0f, 1.0f, 1.0f}), -3.0f) - alone;
    engine::Mesh turned = engine::Mesh::box({1.0f, 1.0f, 1.0f});
    std::reverse(turned.indices.begin(), turned.indices.end());
    const std::size_t other = added("turned", std::move(turned), 3.0f) - alone - same;
    EXPECT_LT(same, other);
    EXPECT_TRUE(isRed(at(640 - 360, 360)));

    // the first box's indices stay for the one that shares them
    runtime.assets().removeMeshes("small");
    runtime.findByName("small")->get<engine::MeshRenderer>()->mesh = nullptr;
    frames(1);
    draw();
    EXPECT_TRUE(isRed(at(640, 360)));
    EXPECT_TRUE(isSky(at(640 - 360, 360)));
}

TEST_F(RenderTest, FillAmountIsClampedAndHiddenWidgetsAreNotDrawn) {
    struct Case {
        float fill;
        bool imageOn, objectOn, labelOn;
        bool leftGreen, rightGreen, text;
    };
    const Case cases[] = {
        {1.0f, true, true, true, true, true, true},    {2.5f, true, true, true, true, true, true},
        {-1.0f, true, true, true, false, false, true}, {1.0f, false, true, false, false, false, false},
        {1.0f, true, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fill " + std::to_string(c.fill));
        image->fillAmount = c.fill;
        image->setEnabled(c.imageOn);
        bar->setActive(c.objectOn);
        label->setEnabled(c.labelOn);
        render();
        if (IsSkipped()) return;
        EXPECT_EQ(at(110, 550).g > 240, c.leftGreen);
        EXPECT_EQ(at(490, 550).g > 240, c.rightGreen);
        EXPECT_EQ(brightIn(800, 80, 1200, 200) > 800, c.text);
    }
}

TEST_F(RenderTest, XIsToTheRightAndTheCameraTurnsTheView) {
    box->local.position = {3.0f, 0.0f, 0.0f};
    render();
    if (IsSkipped()) return;
    EXPECT_TRUE(isRed(at(1000, 360)));
    EXPECT_TRUE(isSky(at(280, 360)));
    // Turned 90 degrees to the right the camera looks down +x; the box moved out of sight.
    camera->object().local.rotation = engine::yawRotation(90.0f);
    camera->object().local.position = {-3.0f, 0.0f, 0.0f};
    render();
    EXPECT_TRUE(isRed(at(640, 360)));
    camera->object().local.rotation = engine::yawRotation(-90.0f);
    render();
    EXPECT_TRUE(isSky(at(640, 360)));
}

TEST_F(RenderTest, ParticlesShowWhilePlayingAtEveryQualityAndNotWithEffectsOff) {
    auto& emitter = box->add<engine::ParticleSystem>();
    emitter.look.color = {0.0f, 1.0f, 0.0f, 1.0f};
    emitter.look.endColor = {0.0f, 1.0f, 0.0f, 0.5f};
    emitter.look.velocity = {0.0f, 3.0f, 0.0f};
    auto greenAbove = [&] {
        int n = 0;
        for (int y = 100; y < 250; ++y)
            for (int x = 440; x < 840; ++x)
                if (Pixel p = at(x, y); p.g > 150 && p.g > p.b) ++n;
        return n;
    };
    struct Case {
        bool playing;
        int quality;
        bool effects;
        bool shown;
    };
    for (const Case& c : {Case{false, 2, true, false}, Case{true, 2, true, true}, Case{true, 0, true, true},
                          Case{true, 2, false, false}}) {
        SCOPED_TRACE("quality " + std::to_string(c.quality) + (c.playing ? " playing" : " stopped") +
                     (c.effects ? "" : " effects off"));
        c.playing ? emitter.play() : emitter.stop();
        runtime.renderSettings().qualityLevel = c.quality;
        runtime.renderSettings().effects = c.effects;
        frames(c.playing ? 60 : 120);
        render();
        if (IsSkipped()) return;
        EXPECT_EQ(greenAbove() > 20, c.shown) << greenAbove();
    }
}

TEST_F(RenderTest, DrawsASpriteAsABadgeFacingTheCamera) {
    auto& badge = runtime.activeScene().create("badge", box);
    badge.local.position = {0.0f, 2.5f, 0.0f};
    auto& sprite = badge.add<engine::SpriteRenderer>();
    sprite.sprite = "1";
    sprite.color = {1.0f, 1.0f, 0.0f, 1.0f};
    render();
    if (IsSkipped()) return;
    Pixel edge = at(600, 70);
    EXPECT_TRUE(edge.r > 240 && edge.g > 240 && edge.b < 20);
    int ink = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 620; x < 660; ++x)
            if (Pixel p = at(x, y); p.r < 60 && p.g < 60) ++ink;
    EXPECT_GT(ink, 30) << "the digit is drawn on the badge";
    sprite.setEnabled(false);
    render();
    EXPECT_TRUE(isSky(at(600, 70)));
}

TEST_F(RenderTest, ATextFieldShowsItsPlaceholderItsTextAndACaretWhenFocused) {
    auto& fieldObject = runtime.activeScene().create("name");
    auto& r = fieldObject.add<engine::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    r.position = {700.0f, 400.0f};
    r.size = {400.0f, 80.0f};
    fieldObject.add<engine::Image>().color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto& field = fieldObject.add<engine::TextInput>();
    field.placeholder = "Your name";
    auto darkest = [&](int x0, int x1) {
        int d = 255;
        for (int y = 400; y < 480; ++y)
            for (int x = x0; x < x1; ++x) d = std::min(d, at(x, y).g);
        return d;
    };
    render();
    if (IsSkipped()) return;
    int placeholder = darkest(705, 1000);
    field.text = "Racer";
    render();
    int typed = darkest(705, 1000);
    EXPECT_LT(typed, 60);
    EXPECT_GT(placeholder, typed + 40) << "the placeholder is paler than typed text";
    EXPECT_GT(darkest(1000, 1095), 240) << "nothing after the text while not focused";

    auto rightmostInk = [&] {
        for (int x = 1095; x > 705; --x)
            for (int y = 400; y < 480; ++y)
                if (at(x, y).g < 100) return x;
        return 0;
    };
    int unfocused = rightmostInk();

    runtime.input().queue({engine::InputEvent::Kind::PointerDown, {900.0f, 440.0f}, {}});
    runtime.input().queue({engine::InputEvent::Kind::PointerUp, {900.0f, 440.0f}, {}});
    frames(1);
    ASSERT_TRUE(field.focused);
    render();
    int focused = rightmostInk();
    EXPECT_GT(focused, unfocused) << "a caret after the text";
    EXPECT_LT(focused, unfocused + 10);
}

TEST_F(RenderTest, LetterboxesAWindowOfAnotherShape) {
    render(1280, 1000);
    if (IsSkipped()) return;
    Pixel band = at(640, 50), middle = at(640, 500);
    EXPECT_TRUE(band.r == 0 && band.g == 0 && band.b == 0);
    EXPECT_TRUE(isRed(middle));
    EXPECT_TRUE(isSky(at(640, 145)));
}

// The picture shows the canvas the widgets were laid out on: the runtime's, which the window
// keeps to its own shape. So a 21:9 screen shows the world out to both sides, and a picture
// of another shape than the canvas gets bars rather than a stretched canvas.
TEST_F(RenderTest, ShowsTheRuntimesCanvasFilledToTheEdgesOrBarredButNeverStretched) {
    struct Case {
        int screenW, screenH;  // what the runtime was told
        int w, h;              // the picture
        bool sideBars;
        int barX;  // the bar's left edge in the picture, 100 canvas units in
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, false, 100},
        {1680, 720, 1680, 720, false, 100},
        {2520, 1080, 2520, 1080, false, 150},
        {1280, 720, 1680, 720, true, 300},  // a 16:9 canvas in a wider picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " in " +
                     std::to_string(c.w) + "x" + std::to_string(c.h));
        runtime.setScreenSize(c.screenW, c.screenH);
        frames(1);
        render(c.w, c.h);
        if (IsSkipped()) return;
        for (int y : {c.h / 10, c.h / 2, c.h * 9 / 10}) {
            Pixel left = at(2, y), right = at(c.w - 3, y);
            EXPECT_EQ(isSky(left), !c.sideBars) << "left edge, row " << y;
            EXPECT_EQ(isSky(right), !c.sideBars) << "right edge, row " << y;
        }
        EXPECT_TRUE(isRed(at(c.w / 2, c.h / 2)));
        int y = c.h * 550 / 720;
        EXPECT_FALSE(at(c.barX - 3, y).g > 240) << "the bar starts where its canvas puts it";
        EXPECT_TRUE(at(c.barX + 3, y).g > 240);
    }
}

// The same box seen through a 16:9 and a 21:9 picture: the wider one adds view at the sides
// and draws the middle exactly as the narrower one does.
TEST_F(RenderTest, AWiderScreenWidensTheViewWithoutStretchingIt) {
    bar->setActive(false);
    label->setEnabled(false);
    box->local.position = {1.5f, 0.5f, 0.0f};
    render(1280, 720);
    if (IsSkipped()) return;
    std::vector<std::uint8_t> narrow = pixels;
    runtime.setScreenSize(1680, 720);
    frames(1);
    render(1680, 720);
    int differing = 0, red = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
            Pixel wide = at(x + 200, y);
            if (std::abs(wide.r - narrow[i]) + std::abs(wide.g - narrow[i + 1]) +
                    std::abs(wide.b - narrow[i + 2]) >
                6)
                ++differing;
            if (isRed(wide)) ++red;
        }
    EXPECT_GT(red, 2000) << "the box is in view";
    EXPECT_LT(differing, 50);
}

TEST_F(RenderTest, ACoinImageIsARoundCoinWithARim) {
    image->sprite = engine::sprites::coin;
    image->fillAmount = 1.0f;
    render();
    if (IsSkipped()) return;
    // the bar's rect is 400 x 100 at (100, 500): the coin is 100 across at its centre
    Pixel middle = at(300, 550), rim = at(300, 520), corner = at(260, 510), outside = at(160, 550);
    EXPECT_TRUE(middle.g > 240 && middle.r < 10) << "coloured inside";
    EXPECT_TRUE(rim.g > 150 && rim.g < 215) << "a darker rim";
    EXPECT_TRUE(isSky(corner)) << "round, not square";
    EXPECT_TRUE(isSky(outside)) << "no wider than it is tall";
}

// A flat rectangle drawn right after other ink is its full colour, whatever texture that ink
// came from: text of each size, or a coin.
TEST_F(RenderTest, ARectangleAfterTextOrACoinIsItsFullColour) {
    struct Case {
        const char* what;
        float fontSize;  // 0: a coin instead of text
    };
    const Case cases[] = {
        {"small text", 11.0f}, {"text", 30.0f}, {"big text", 72.0f}, {"huge text", 150.0f}, {"a coin", 0.0f}};
    image->setEnabled(false);
    label->object().setActive(false);
    auto widget = [&](const char* name, engine::Vec2 position) -> engine::SceneObject& {
        auto& o = runtime.activeScene().create(name);
        auto& r = o.add<engine::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
        r.position = position;
        r.size = {300.0f, 160.0f};
        return o;
    };
    auto& before = widget("before", {100.0f, 100.0f});
    auto& text = before.add<engine::TextLabel>();
    text.text = "Ag";
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto& coin = before.add<engine::Image>();
    coin.sprite = engine::sprites::coin;
    coin.color = {1.0f, 1.0f, 0.0f, 1.0f};
    auto& after = widget("after", {700.0f, 400.0f}).add<engine::Image>();
    after.color = {0.0f, 1.0f, 0.0f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text.setEnabled(c.fontSize > 0.0f);
        text.fontSize = c.fontSize;
        coin.setEnabled(c.fontSize == 0.0f);
        frames(1);
        render();
        if (IsSkipped()) return;
        if (c.fontSize > 0.0f) {
            EXPECT_GT(brightIn(100, 100, 400, 260), 0) << "the text before is drawn";
        } else {
            Pixel middle = at(250, 180);
            EXPECT_TRUE(middle.r > 240 && middle.g > 240 && middle.b < 10) << "the coin before is drawn";
        }
        for (auto [x, y] : {std::pair{702, 402}, {850, 480}, {997, 557}}) {
            Pixel p = at(x, y);
            EXPECT_TRUE(p.r == 0 && p.g == 255 && p.b == 0)
                << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
        }
    }
}

// The programs a quality draws with are built when it first needs them: each must be given
// the frame's view and light like those built before it.
TEST_F(RenderTest, SurfacesFirstDrawnAfterAQualityChangeAreLitAndPlacedLikeTheRest) {
    box->add<engine::ShadowCaster>();
    auto& shiny = runtime.activeScene().create("shiny");
    shiny.local.position = {-3.0f, 0.0f, 0.0f};
    auto& mr = shiny.add<engine::MeshRenderer>();
    mr.mesh = &runtime.assets().mesh("box");
    auto& paint = runtime.assets().material("paint", {1.0f, 0.0f, 0.0f, 1.0f});
    paint.specular = 0.5f;
    mr.material = &paint;
    frames(1);
    for (int quality : {0, 2, 1, 0}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        runtime.renderSettings().qualityLevel = quality;
        render();
        if (IsSkipped()) return;
        EXPECT_TRUE(isRed(at(640, 360))) << "the matte box in the middle";
        EXPECT_TRUE(isRed(at(280, 360))) << "the shiny one left of it";
        EXPECT_TRUE(isSky(at(640, 120)));
        EXPECT_TRUE(isSky(at(20, 20)));
    }
}

// A plane of the ground turned to face the camera, wearing a 2x2 checker of red and blue:
// drawn whole, red and blue show; halved, as low quality keeps its textures, the checker is
// one purple texel. Its uv are the positions' (x, z) over 4 m, kept or worked out.
TEST_F(RenderTest, TexturesAreHalvedAtLowQualityOnlyAndGroundUvWorkedOutDrawsAsKept) {
    const auto file = dir / "checker.png";
    const std::vector<std::uint8_t> checker = {255, 0, 0,   255, 0,   0, 255, 255,
                                               0,   0, 255, 255, 255, 0, 0,   255};
    std::string error;
    ASSERT_TRUE(present::writePng(file, 2, 2, checker, error)) << error;
    box->local.position = {100.0f, 0.0f, 0.0f};  // out of the way
    engine::Mesh plane;
    using engine::Vec3;
    for (Vec3 p : {Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(2, 0, 2), Vec3(-2, 0, 2)})
        plane.vertices.emplace_back(p, Vec3(0, 1, 0), engine::Vec2(p.x, p.z) / 4.0f);
    plane.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};  // seen from either side
    const engine::Mesh& kept = runtime.assets().addMesh("kept", plane);
    plane.groundUv = 4.0f;
    const engine::Mesh& workedOut = runtime.assets().addMesh("worked out", plane);
    auto& ground = runtime.activeScene().create("ground");
    ground.local.rotation = glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0));
    auto& mr = ground.add<engine::MeshRenderer>();
    auto& look = runtime.assets().material("checker", {1.0f, 1.0f, 1.0f, 1.0f});
    look.texture = file.string();
    mr.material = &look;
    frames(1);
    // the most red over blue and blue over red across the plane
    auto contrast = [&] {
        int red = 0, blue = 0;
        for (int y = 260; y < 460; y += 4)
            for (int x = 540; x < 740; x += 4) {
                Pixel p = at(x, y);
                red = std::max(red, p.r - p.b);
                blue = std::max(blue, p.b - p.r);
            }
        return std::pair{red, blue};
    };
    std::vector<std::uint8_t> keptPixels;
    for (int quality : {1, 0, 2}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        runtime.renderSettings().qualityLevel = quality;
        mr.mesh = &kept;
        render();
        if (IsSkipped()) return;
        keptPixels = pixels;
        auto [red, blue] = contrast();
        if (quality == 0) {
            EXPECT_LT(std::max(red, blue), 24) << "one purple texel";
        } else {
            EXPECT_GT(red, 100) << "loaded whole again after low";
            EXPECT_GT(blue, 100);
        }
        mr.mesh = &workedOut;
        render();
        int off = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) off += std::abs(pixels[i] - keptPixels[i]) > 2;
        EXPECT_EQ(off, 0) << "uv worked out from the positions draw as the kept ones";
    }
}

// The box is drawn once where it stands, then moved out of view: where it stood, the trail
// of the last frame shows it still near the picture's side, and not in the middle.
TEST_F(RenderTest, MotionBlurTrailsThePicturesSidesButNotItsMiddle) {
    auto& blur = box->add<engine::MotionBlur>();
    blur.amount = 1.0f;
    for (float x : {0.0f, 4.5f}) {
        SCOPED_TRACE(x);
        blur.setEnabled(true);
        box->local.position = {x, 0.0f, 0.0f};
        render();
        if (IsSkipped()) return;
        int first = -1, last = -1;
        for (int px = 0; px < 1280; ++px)
            if (isRed(at(px, 360))) {
                if (first < 0) first = px;
                last = px;
            }
        ASSERT_GE(first, 0) << "the box is in view";
        const int middle = (first + last) / 2;
        EXPECT_TRUE(at(150, 550).g > 240) << "the widgets are drawn over the blur";
        box->local.position = {40.0f, 0.0f, 0.0f};
        render();
        Pixel trail = at(middle, 360);
        if (x == 0.0f) {
            EXPECT_TRUE(isSky(trail)) << "the middle stays sharp";
        } else {
            EXPECT_GT(trail.r, 90) << "the old place at the side still shows red";
            EXPECT_LT(trail.b, 190);
        }
        blur.setEnabled(false);
        render();
        EXPECT_TRUE(isSky(at(middle, 360))) << "no trail once the blur is off";
    }
}

TEST_F(RenderTest, APressedButtonShowsDarker) {
    auto& button = bar->add<engine::Button>();
    image->fillAmount = 1.0f;
    runtime.input().queue({engine::InputEvent::Kind::PointerDown, {300.0f, 550.0f}, {}});
    frames(1);
    ASSERT_TRUE(button.pressed());
    render();
    if (IsSkipped()) return;
    int pressed = at(300, 550).g;
    runtime.input().queue({engine::InputEvent::Kind::PointerUp, {300.0f, 550.0f}, {}});
    frames(1);
    render();
    int released = at(300, 550).g;
    button.interactable = false;
    render();
    int off = at(300, 550).g;
    EXPECT_LT(pressed, released - 60);
    EXPECT_LT(off, released - 60);
}

TEST_F(RenderTest, SavesAScreenshotAsA1280By720Png) {
    testing_support::TempDir out;
    std::filesystem::path file = out / "shots/frame.png";
    std::string error;
    if (!present::saveScreenshot(runtime, file, error)) {
        if (error.rfind("cannot draw without a window", 0) == 0) GTEST_SKIP() << "no OpenGL here: " << error;
        FAIL() << error;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    const unsigned char* centre = data + (360 * 1280 + 640) * 4;
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 30);
    EXPECT_EQ(centre[3], 255);
    stbi_image_free(data);
}

TEST_F(RenderTest, ReportsAnUnwritableFile) {
    std::string error;
    testing_support::TempDir out;
    std::filesystem::path blocked = out / "file";
    { std::ofstream(blocked) << "x"; }
    bool ok = present::saveScreenshot(runtime, blocked / "shot.png", error);
    if (!ok && error.rfind("cannot draw without a window", 0) == 0) GTEST_SKIP() << error;
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(RenderTest, ACasterMovedAndDrawnAgainInTheSameFrameCastsItsShadowWhereItStandsNow) {
    auto& ground = runtime.activeScene().create("ground");
    ground.local.position = {0.0f, -1.05f, 10.0f};
    auto& gr = ground.add<engine::MeshRenderer>();
    gr.mesh = &runtime.assets().addMesh("ground", engine::Mesh::box({40.0f, 0.1f, 40.0f}));
    gr.material = &runtime.assets().material("sand", {0.8f, 0.8f, 0.8f, 1.0f});
    box->add<engine::ShadowCaster>();
    runtime.renderSettings().qualityLevel = 1;  // a map drawn every other frame
    auto shot = [&](float x, bool shadows) {
        box->local.position = {x, 1.5f, 0.0f};
        runtime.renderSettings().shadows = shadows;
        render();
        return pixels;
    };
    // shadowed pixels of the ground left and right of the middle, against `unlit`
    auto darkenedHalves = [&](const std::vector<std::uint8_t>& lit, const std::vector<std::uint8_t>& unlit) {
        std::array<int, 2> n{};
        for (int y = 380; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
                if (lit[i] + 25 < unlit[i] && lit[i + 1] + 25 < unlit[i + 1]) ++n[x < 640 ? 0 : 1];
            }
        return n;
    };
    frames(1);
    auto left = shot(-2.0f, true);
    if (IsSkipped()) return;
    auto right = shot(2.0f, true);
    auto rightUnlit = shot(2.0f, false), leftUnlit = shot(-2.0f, false);
    auto before = darkenedHalves(left, leftUnlit), after = darkenedHalves(right, rightUnlit);
    EXPECT_GT(before[0], 500) << "the shadow falls left while the box stands left";
    EXPECT_GT(after[1], 500) << "the shadow follows the box to the right";
    EXPECT_LT(after[0], after[1] / 10) << "no shadow is left where the box stood";
}

// At low quality a caster gets a dark disc under its bounds in place of a shadow map: a box
// the size of a truck does, a block of merged scenery (parts far apart) does not, or one disc
// would darken all the ground between its parts.
TEST_F(RenderTest, AtLowQualityADiscLiesUnderACasterThatAsksForOneAndNoWhereElse) {
    struct Case {
        const char* what;
        bool wide, blob, darkens;
    };
    const Case cases[] = {
        {"a truck-sized box", false, true, true},
        {"a wide block with a disc", true, true, true},  // the disc such a block would get
        {"a wide block of merged scenery", true, false, false},
    };
    auto& ground = runtime.activeScene().create("ground");
    ground.local.position = {0.0f, -1.05f, 10.0f};
    auto& gr = ground.add<engine::MeshRenderer>();
    gr.mesh = &runtime.assets().addMesh("ground", engine::Mesh::box({60.0f, 0.1f, 40.0f}));
    gr.material = &runtime.assets().material("sand", {0.8f, 0.8f, 0.8f, 1.0f});
    runtime.renderSettings().qualityLevel = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject* caster = box;
        if (c.wide) {
            // two parts out of view either side, their bounds spanning the ground in view
            caster = &runtime.activeScene().create("block");
            for (float x : {-14.0f, 14.0f}) {
                auto& part = runtime.activeScene().create("part", caster);
                part.local.position = {x, 0.0f, 4.0f};
                auto& mr = part.add<engine::MeshRenderer>();
                mr.mesh = &runtime.assets().mesh("box");
                mr.material = &runtime.assets().material("red");
            }
        }
        auto& sc = caster->add<engine::ShadowCaster>();
        sc.blob = c.blob;
        frames(1);
        auto shot = [&](bool shadows) {
            runtime.renderSettings().shadows = shadows;
            render();
            return pixels;
        };
        auto plain = shot(false);
        if (IsSkipped()) return;
        auto shaded = shot(true);
        int darker = 0;
        for (int y = 380; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
                if (shaded[i] + 25 < plain[i] && shaded[i + 1] + 25 < plain[i + 1]) ++darker;
            }
        if (c.darkens)
            EXPECT_GT(darker, 200);
        else
            EXPECT_EQ(darker, 0);
        // the next case starts without this caster
        sc.setEnabled(false);
        frames(1);
    }
}

// A ground big enough to be drawn in parts, seen from inside it: the parts behind the camera
// are left out, and none in view is.
// Below the horizon the sky is its clear colour and the sun's glow, so under a high sun the
// rows of the sky's grid down there are left undrawn. However many are, the gradient still
// reaches down to the horizon's line, and a sun low enough to glow below it still does.
TEST_F(RenderTest, TheSkyReachesDownToTheHorizonAndALowSunGlowsBelowIt) {
    struct Case {
        const char* what;
        float pitch;      // degrees the camera looks down
        float sunHeight;  // degrees over the horizon, straight ahead
        bool glowBelow;
    };
    // The first two put the horizon in the lower part of a row of the grid.
    const Case cases[] = {{"looking up, the sun high", -6.9f, 60.0f, false},
                          {"looking down, the sun high", 5.0f, 60.0f, false},
                          {"looking ahead, the sun low before it", 0.0f, 8.0f, true}};
    box->setActive(false);
    bar->setActive(false);
    label->object().setActive(false);
    const engine::Vec4 horizon{0.85f, 0.6f, 0.35f, 1.0f};
    camera->background = horizon;
    auto& sun = runtime.activeScene().create("sun");
    sun.add<engine::Light>();
    auto levels = [&](Pixel p) {
        return std::max({std::abs(p.r - static_cast<int>(horizon.r * 255.0f + 0.5f)),
                         std::abs(p.g - static_cast<int>(horizon.g * 255.0f + 0.5f)),
                         std::abs(p.b - static_cast<int>(horizon.b * 255.0f + 0.5f))});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->object().local.rotation = engine::eulerRotation(c.pitch, 0.0f, 0.0f);
        sun.local.rotation = engine::eulerRotation(c.sunHeight, 180.0f, 0.0f);
        frames(1);
        render();
        if (IsSkipped()) return;
        const float focal = 1.0f / std::tan(glm::radians(0.5f * camera->fieldOfView));
        const int line = static_cast<int>(360.0f - std::tan(glm::radians(c.pitch)) * focal * 360.0f);
        int unreached = 0, glowing = 0, other = 0;
        for (int x : {40, 640, 1240}) {
            for (int y = 0; y < line - 10; ++y)
                if (levels(at(x, y)) <= 2) ++unreached;
            for (int y = line + 6; y < 720; ++y) {
                if (levels(at(x, y)) > 10 && x == 640 && y < line + 40)
                    ++glowing;
                else if (levels(at(x, y)) > 3)  // the gradient fades over its last cell
                    ++other;
            }
        }
        EXPECT_EQ(unreached, 0) << "the horizon's colour above the horizon at row " << line;
        EXPECT_EQ(glowing > 0, c.glowBelow);
        if (!c.glowBelow) {
            EXPECT_EQ(other, 0) << "below the horizon the sky is the clear colour";
        }
    }
}

// The sky is a grid whose corners carry its colours; the sun's disc is worked out for each
// pixel, in the views it can show in. Wherever it falls, inside a cell of the grid, on the
// corner of four, in a corner of the screen where the view stretches, half off its edge or
// with its centre just past it, it shows whole and nowhere past its rim.
TEST_F(RenderTest, TheSunsDiscShowsWholeWhereverItFallsAndNowherePastItsRim) {
    struct Case {
        const char* what;
        int x, y;  // the pixel its centre lands on
    };
    const Case cases[] = {{"inside a cell", 820, 180},
                          {"on the corner of four cells", 800, 160},
                          {"in the top left corner of the screen", 30, 25},
                          {"half off the right edge", 1279, 300},
                          {"its centre past the right edge", 1292, 300}};
    box->setActive(false);
    bar->setActive(false);
    label->object().setActive(false);
    camera->background = {0.85f, 0.6f, 0.35f, 1.0f};
    auto& sun = runtime.activeScene().create("sun");
    sun.add<engine::Light>();
    // the way through a point of the screen, for the camera looking down +z
    const float t = std::tan(glm::radians(0.5f * camera->fieldOfView)), aspect = 1280.0f / 720.0f;
    auto ray = [&](float x, float y) {
        return glm::normalize(
            engine::Vec3((2.0f * x / 1280.0f - 1.0f) * t * aspect, (1.0f - 2.0f * y / 720.0f) * t, 1.0f));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec3 toSun = ray(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f);
        sun.local.rotation = engine::eulerRotation(glm::degrees(std::asin(toSun.y)),
                                                   glm::degrees(std::atan2(-toSun.x, -toSun.z)), 0.0f);
        ASSERT_LT(glm::distance(sun.forward(), -toSun), 1e-4f) << "the sunlight comes from that pixel";
        frames(1);
        render();
        if (IsSkipped()) return;
        // the disc adds twice the sun's colour, which turns the sky there white
        int inside = 0, missing = 0, stray = 0;
        for (int y = std::max(0, c.y - 80); y < std::min(720, c.y + 80); ++y)
            for (int x = std::max(0, c.x - 80); x < std::min(1280, c.x + 80); ++x) {
                const float cosine =
                    glm::dot(ray(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), toSun);
                const bool white = at(x, y).b >= 250;
                if (cosine > 0.9996f) {
                    ++inside;
                    if (!white) ++missing;
                } else if (cosine < 0.9984f && white) {
                    ++stray;
                }
            }
        EXPECT_GT(inside, 200);
        EXPECT_EQ(missing, 0) << "pixels of the disc left out";
        EXPECT_EQ(stray, 0) << "pixels past the disc's rim";
    }
}

TEST_F(RenderTest, AGroundSeenFromInsideItIsDrawnToTheHorizonWithoutHoles) {
    engine::Mesh m;
    const int n = 80;
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i)
            m.vertices.push_back({{static_cast<float>(i) - 0.5f * n, 0.0f, static_cast<float>(k) - 0.5f * n},
                                  engine::Vec3(0, 1, 0)});
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            auto at = [](int x, int z) { return static_cast<unsigned>(z * (n + 1) + x); };
            m.indices.insert(m.indices.end(), {at(i, k), at(i, k + 1), at(i + 1, k), at(i + 1, k),
                                               at(i, k + 1), at(i + 1, k + 1)});
        }
    box->setActive(false);
    auto& ground = runtime.activeScene().create("ground");
    // moved and scaled, so its parts are placed by the object's whole matrix
    ground.local.position = {60.0f, -1.5f, 60.0f};
    ground.local.scale = engine::Vec3(3.0f);
    auto& gr = ground.add<engine::MeshRenderer>();
    gr.mesh = &runtime.assets().addMesh("ground", std::move(m));
    gr.material = &runtime.assets().material("grass", {0.1f, 0.7f, 0.1f, 1.0f});
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE("looking " + std::to_string(yaw));
        camera->object().local.rotation = engine::yawRotation(yaw);
        render();
        if (IsSkipped()) return;
        int holes = 0;
        for (int y = 400; y < 720; y += 4)
            for (int x = 0; x < 1280; x += 4)
                if (isSky(at(x, y))) ++holes;
        EXPECT_EQ(holes, 0);
        EXPECT_TRUE(isSky(at(640, 100)));
    }
}

}  // namespace
