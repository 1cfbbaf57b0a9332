#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameScenesFixture.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "state/CrossScene.h"
#include "state/Keys.h"

namespace {

// The game's menu with the first two levels open.
class MenuScene : public testing_support::GameScenesTest {
protected:
    MenuScene() {
        runtime.prefs().setInt(state::keys::User, 1);  // past the name panel
        runtime.prefs().setInt(state::keys::Level(1), 1);
        load(0);
        frames(2);
    }
    void click(const std::string& name) { button(name).click(); }
    // Opens the level list on `level`.
    void showLevel(int level) {
        click("PlayButton");
        click("nextbtn");
        state::Menu::levelcounter = level;
        frames(1);
        ASSERT_TRUE(object("levelselection").activeSelf());
    }
    std::string levelTitle(int level) {
        return object("Levels" + std::to_string(level)).child("LevelTitle")->get<engine::TextLabel>()->text;
    }
};

TEST_F(MenuScene, ALevelCardShowsItsLockOnlyWhileTheLevelIsLocked) {
    const bool locked[] = {false, false, true, true};
    showLevel(0);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        state::Menu::levelcounter = level;
        frames(1);
        engine::SceneObject& card = object("Levels" + std::to_string(level));
        EXPECT_EQ(card.child("LevelLockShown")->activeSelf(), locked[level]);
        EXPECT_GT(card.child("TrackOutline")->children().size(), 30u) << "the track's outline is drawn";
    }
}

TEST_F(MenuScene, RaceCoversTheMenuWithALoadingCardNamingTheTrackThatLoads) {
    struct Case {
        int tutorialDone;
        int level;
        const char* expected;  // null: the title of the level's card; "": no card
    };
    const Case cases[] = {
        {0, 1, "Practice Oval"},  // the first race is the practice
        {1, 1, nullptr},
        {1, 2, ""},  // locked: nothing loads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        runtime.prefs().setInt(state::keys::TutorialDone, c.tutorialDone);
        load(0);
        frames(2);
        engine::SceneObject& card = object("LoadingCard");
        EXPECT_FALSE(card.activeSelf());
        showLevel(c.level);
        click("nextlevel");
        std::string expected = c.expected ? c.expected : levelTitle(c.level);
        EXPECT_EQ(card.activeSelf(), !expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(card.child("LevelName")->get<engine::TextLabel>()->text, expected);
        }
    }
}

}  // namespace

namespace {

TEST_F(MenuScene, TheTruckListShowsItsTruckInTheShowroomAndTheGarageGetsItsOwnBack) {
    auto shownTrucks = [&] {
        std::vector<int> shown;
        for (int k = 0; k < 7; ++k)
            if (object("GarageTruck" + std::to_string(k)).activeSelf()) shown.push_back(k);
        return shown;
    };
    click("PlayButton");
    for (int truck : {0, 3, 6}) {
        state::Menu::vehicleCounter = truck;
        frames(1);
        EXPECT_EQ(shownTrucks(), std::vector<int>{truck});
    }
    click("BackButton");
    frames(1);
    EXPECT_EQ(shownTrucks(), std::vector<int>{0}) << "the garage's own choice";
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Shown: active, and an image or label that draws (a plain rect counts through its children).
bool drawn(const engine::SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    auto* img = o.get<engine::Image>();
    auto* label = o.get<engine::TextLabel>();
    return (img && img->enabled() && img->color.a > 0.0f) ||
           (label && label->enabled() && !label->text.empty()) || (!img && !label && !o.children().empty());
}

// The card of the truck on the list says what it is in full: nothing of it is left empty
// and nothing in it lies over anything else, for an owned truck and one still for sale.
TEST_F(MenuScene, TheTruckListsCardShowsTheTrucksNameStatsAndPriceOrThatItIsOwned) {
    click("PlayButton");
    for (int truck : {0, 1}) {
        SCOPED_TRACE(truck);
        state::Menu::vehicleCounter = truck;
        frames(2);
        std::string n = std::to_string(truck);
        engine::SceneObject& card = object("Vehicles" + n);
        ASSERT_TRUE(card.activeInHierarchy());
        engine::Rect box = engine::canvasRect(card);
        EXPECT_TRUE(object("VehiclesConfig" + n).activeInHierarchy()) << "the stat bars";
        const bool owned = truck == 0;
        EXPECT_EQ(object("buybtn" + n).activeInHierarchy(), !owned);
        EXPECT_EQ(card.child("Owned")->get<engine::TextLabel>()->enabled(), owned);

        std::vector<engine::Rect> parts;
        float lowest = box.min.y;
        for (const auto& child : card.children()) {
            if (!drawn(*child)) continue;
            engine::Rect r = engine::canvasRect(*child);
            EXPECT_TRUE(r.min.x >= box.min.x && r.max.x <= box.max.x && r.min.y >= box.min.y &&
                        r.max.y <= box.max.y)
                << child->name << " inside the card";
            for (const engine::Rect& other : parts) EXPECT_FALSE(overlap(r, other)) << child->name;
            parts.push_back(r);
            lowest = std::max(lowest, r.max.y);
        }
        EXPECT_GT(lowest, box.max.y - 80.0f) << "the card is filled down to its foot";
    }
    // no second card stands empty beside the truck
    int cards = 0;
    for (const auto& child : object("truckselection").children())
        if (drawn(*child) && child->get<engine::Image>() && !child->get<engine::Button>() &&
            engine::canvasRect(*child).size().y > 200.0f)
            ++cards;
    EXPECT_EQ(cards, 1);
}

TEST_F(MenuScene, ThePaintShopsPriceShowsTheGamesCoinBesideThePaintPanel) {
    click("GarageButton");
    click("BodyPaint");
    frames(60);
    click("VehicleColorGet3");
    frames(2);
    auto& coin = *object("CoinImage").get<engine::Image>();
    ASSERT_TRUE(coin.enabled()) << "an unbought colour shows its price";
    EXPECT_EQ(coin.sprite, engine::sprites::coin);
    EXPECT_EQ(coin.sprite, object("CoinIcon").get<engine::Image>()->sprite) << "the coin of the balance";
    engine::Rect tag = engine::canvasRect(object("PurchaseBack"));
    engine::Rect panel = engine::canvasRect(object("PanelsColor0"));
    ASSERT_TRUE(object("PanelsColor0").activeInHierarchy());
    EXPECT_FALSE(overlap(tag, panel)) << "the price covers none of the colours or the panel's Done";
    for (const char* part : {"CoinImage", "AmountOfColorText", "PurchaseColor"}) {
        engine::Rect r = engine::canvasRect(object(part));
        EXPECT_TRUE(r.min.x >= tag.min.x && r.max.x <= tag.max.x && r.min.y >= tag.min.y &&
                    r.max.y <= tag.max.y)
            << part << " on the price tag";
    }
}

}  // namespace

namespace {

// Where the showroom's camera draws the meshes under `truck`, in canvas units, with the
// renderer's perspective (a vertical field of view, the canvas's shape).
engine::Rect onCanvas(engine::Runtime& runtime, const engine::SceneObject& truck) {
    engine::SceneObject& eye = runtime.findFirst<engine::Camera>()->object();
    const auto& camera = *eye.get<engine::Camera>();
    engine::Vec2 canvas = runtime.canvasSize();
    engine::Mat4 view = glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) *
                        glm::mat4_cast(glm::conjugate(eye.rotation())) *
                        glm::translate(engine::Mat4(1.0f), -eye.position());
    engine::Mat4 proj = glm::perspective(glm::radians(camera.fieldOfView), canvas.x / canvas.y,
                                         camera.nearClip, camera.farClip);
    engine::Rect r{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
    std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
        if (auto* m = o.get<engine::MeshRenderer>(); m && m->mesh)
            for (const engine::Vertex& v : m->mesh->vertices) {
                engine::Vec4 clip = proj * view * o.worldMatrix() * engine::Vec4(v.position, 1.0f);
                engine::Vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * canvas.x,
                               (0.5f - clip.y / clip.w * 0.5f) * canvas.y};
                r.min = glm::min(r.min, p);
                r.max = glm::max(r.max, p);
            }
        for (const auto& child : o.children()) walk(*child);
    };
    walk(truck);
    return r;
}

// Every image and text drawn on the canvases, but for those that fill the whole canvas (a
// screen's backdrop) and those of `subject` itself.
std::vector<const engine::SceneObject*> drawnParts(engine::Runtime& runtime,
                                                   const engine::SceneObject* subject) {
    std::vector<const engine::SceneObject*> parts;
    engine::Vec2 canvas = runtime.canvasSize();
    runtime.forEachActive([&](engine::SceneObject& o) {
        for (const engine::SceneObject* up = &o; up; up = up->parent())
            if (up == subject) return true;
        bool ofSubject = false;
        for (const engine::SceneObject* up = subject; up; up = up->parent()) ofSubject |= up == &o;
        bool container = !o.get<engine::Image>() && !o.get<engine::TextLabel>();
        if (ofSubject || container || !o.get<engine::UiRect>() || !drawn(o)) return true;
        engine::Vec2 size = engine::canvasRect(o).size();
        if (size.x >= canvas.x && size.y >= canvas.y) return true;
        parts.push_back(&o);
        return true;
    });
    return parts;
}

// The first screens keep what a player looks for clear of everything else, a hand's breadth
// apart, on a 16:9 and a 21:9 screen: the showroom truck behind the main menu, the settings'
// way back, and the sponsor video's Skip.
TEST_F(MenuScene, WhatEachFirstScreenShowsStandsClearOfEverythingElseOnIt) {
    struct Case {
        const char* what;
        std::vector<const char*> clicks;
        const char* subject;  // a widget, or the truck that the showroom shows
    };
    const Case cases[] = {
        {"the main menu's truck", {}, "GarageTruck0"},
        {"the settings' Back", {"SettingsButton"}, "SettingsBack"},
        {"the sponsor's Skip", {"rewardVideo"}, "SkipAd"},
    };
    const float gap = 16.0f;
    for (int width : {1280, 1680}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width));
            runtime.setScreenSize(width, 720);
            load(0);
            frames(2);
            for (const char* name : c.clicks) {
                click(name);
                frames(2);
            }
            engine::SceneObject& subject = object(c.subject);
            ASSERT_TRUE(subject.activeInHierarchy());
            engine::Rect r =
                subject.get<engine::UiRect>() ? engine::canvasRect(subject) : onCanvas(runtime, subject);
            EXPECT_GT(r.size().x, 40.0f);
            engine::Rect clear{r.min - engine::Vec2(gap), r.max + engine::Vec2(gap)};
            EXPECT_TRUE(clear.min.x >= 0 && clear.min.y >= 0 && clear.max.x <= runtime.canvasSize().x &&
                        clear.max.y <= runtime.canvasSize().y)
                << "on the screen";
            for (const engine::SceneObject* part : drawnParts(runtime, &subject))
                EXPECT_FALSE(overlap(clear, engine::canvasRect(*part))) << part->name;
            // the sponsor's panel outlives the scene: end its video before the next case
            if (engine::SceneObject* skip = runtime.findByName("SkipAd"); skip && skip->activeInHierarchy())
                skip->get<engine::Button>()->click();
        }
    }
}

}  // namespace

// The truck list's bars are the truck's figures: a dearer truck shows longer ones, and the
// garage's speed upgrades, which the race truck drives with, lengthen its speed bar.
TEST_F(MenuScene, TheTruckListsBarsShowTheFiguresAndTheBoughtUpgrades) {
    auto bar = [&](int truck, const char* what) {
        engine::SceneObject& cfg = object("VehiclesConfig" + std::to_string(truck));
        return cfg.child(std::string(what) + "Bar")->get<engine::Image>()->fillAmount;
    };
    for (const char* what : {"Speed", "Acceleration", "Handling"}) {
        EXPECT_GT(bar(6, what), bar(0, what) + 0.2f) << what;
        EXPECT_GT(bar(0, what), 0.0f) << what;
    }
    const float plain = bar(0, "Speed");
    const float handling = bar(0, "Handling");
    // bought in the garage of this same menu: the list shows it on the way back
    runtime.prefs().setInt(state::keys::Coins, 100000);
    click("GarageButton");
    frames(2);
    click("UpgradeVehicleSpeed");
    frames(2);
    ASSERT_EQ(runtime.prefs().getInt(state::keys::Upgrade(0)), 1) << "the upgrade is bought";
    const float once = bar(0, "Speed");
    EXPECT_GT(once, plain + 0.03f);
    EXPECT_EQ(bar(0, "Handling"), handling);
    runtime.prefs().setInt(state::keys::Upgrade(0), 2);
    load(0);
    EXPECT_GT(bar(0, "Speed"), once + 0.03f);
    EXPECT_EQ(bar(0, "Handling"), handling);
}
