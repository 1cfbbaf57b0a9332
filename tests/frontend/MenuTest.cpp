/*
 * Runs the menu component in a test runtime and checks browsing, buying trucks, opening levels,
 * starting a race and the timed notices. The fixture registers the scenes, and loading index 0
 * builds the menu objects, so a test that needs other list sizes, stored preferences or statics
 * sets them before startMenu. Presses change the static counters at once, while what is visible is
 * checked after a further frame. Counters and flags are static and ownership and progress sit in
 * the preferences, so both outlive a scene change.
 */
#include <climits>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "frontend/Menu.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace {

using frontend::Menu;

// The menu scene at build index 0 with a truck list and a level list, the ten race
// scenes "Level1".."Level10" and the tutorial at 11.
class MenuTest : public testing_support::RuntimeTest {
protected:
    // Registration order gives the build indexes, so the menu has to come first and the tutorial
    // last: list position 4 is raced at index 5. buildMenu runs when the scene loads, not here,
    // which lets a test change the counts in between.
    MenuTest() {
        state::resetStatics();
        addScene("Menu", [this](engine::Scene& s) { buildMenu(s); });
        for (int n = 1; n <= 10; ++n) addScene("Level" + std::to_string(n), [](engine::Scene&) {});
        addScene("Tutorial", [](engine::Scene&) {});
    }
    // Statics outlive the fixture, so without this reset a test elsewhere in the same program
    // could start with this test's counters.
    ~MenuTest() override { state::resetStatics(); }

    static engine::SceneObject& shown(engine::Scene& s, const std::string& name,
                                      engine::SceneObject* parent = nullptr) {
        auto& o = s.create(name, parent);
        o.add<engine::UiRect>();
        return o;
    }

    // Fills the fields a scene would normally supply. Called on each load, so `menu` points at the
    // component of the latest load.
    void buildMenu(engine::Scene& s) {
        auto& root = s.create("Menu");
        root.add<engine::SoundSource>();
        menu = &root.add<Menu>();
        menu->btnsound = "click";
        menu->unlockbtnsound = "unlock";
        menu->leftrightbtnsound = "step";
        menu->notenoughsound = "poor";
        menu->Menuscreen = &shown(s, "Menuscreen");
        auto& trucks = shown(s, "truckselection");
        // The truck list starts hidden; start-up leaves it so unless Fromgameplay is set.
        trucks.setActive(false);
        menu->truckselection = &trucks;
        menu->Coinstext = {&shown(s, "Coins1").add<engine::TextLabel>(),
                           &shown(s, "Coins2").add<engine::TextLabel>()};
        // The lists are parallel: entry k of Vehicles, VehiclesConfig, coinvalue, unlockbtn and
        // buybtn belongs to truck k, so they must be filled in the same order.
        for (int k = 0; k < truckCount; ++k) {
            auto& v = shown(s, "Vehicle" + std::to_string(k), &trucks);
            menu->Vehicles.push_back(&v);
            menu->VehiclesConfig.push_back(&shown(s, "Config" + std::to_string(k), &trucks));
            // Trucks from offerCount on have no offer entries, so the three offer lists may end
            // before the truck list does.
            if (k < offerCount) {
                menu->coinvalue.push_back(&shown(s, "coinvalue" + std::to_string(k), &v));
                menu->unlockbtn.push_back(&shown(s, "unlockbtn" + std::to_string(k), &v));
                auto& buy = shown(s, "buybtn" + std::to_string(k), &v);
                // offerCount must not exceed the size of prices, as the index is not checked.
                int price = prices[static_cast<std::size_t>(k)];
                // The price is captured by value because the handler outlives this loop pass. The
                // handler passes no truck index: purchaseCar applies to the truck shown at the
                // time of the click.
                buy.add<engine::Button>().onClick.bindFn(*menu, [price](Menu& m) { m.purchaseCar(price); });
                menu->buybtn.push_back(&buy);
            }
        }
        menu->nextbtn = &shown(s, "nextbtn", &trucks);
        menu->carspawan = &s.create("carspawan").add<engine::ParticleSystem>();
        menu->notenoughbar = &shown(s, "notenoughbar");
        menu->videonot = &shown(s, "videonot");
        for (int i = 0; i < levelCount; ++i) {
            auto& level = shown(s, "Level" + std::to_string(i));
            level.add<engine::Button>();
            menu->Levels.push_back(&level);
        }
        menu->nextbtnlevel = &shown(s, "nextbtnlevel");
    }

    // Loads the menu and runs its first frame.
    void startMenu() {
        load(0);
        frames(1);
    }
    // Reads the object's own flag and ignores its parents: Vehicle0 counts as active even while
    // truckselection, its parent, is off. The name must exist, since the result is dereferenced
    // unchecked.
    bool active(const std::string& name) { return runtime.findByName(name)->activeSelf(); }
    // The number is a list position. Mind the three uses of one name: the object "Level1" is list
    // position 1, the scene "Level1" is raced from position 0, and the preference "Level1" opens
    // position 1.
    engine::Button& levelButton(int i) {
        return *runtime.findByName("Level" + std::to_string(i))->get<engine::Button>();
    }
    void click(const std::string& name) { runtime.findByName(name)->get<engine::Button>()->click(); }
    int coins() { return runtime.prefs().getInt(state::keys::Coins); }
    int activeScene() { return runtime.activeScene().buildIndex(); }

    int truckCount = 3;
    int offerCount = 3;  // trucks with a price label, marker and buy button
    int levelCount = 10;
    std::vector<int> prices{0, 2000, 4000};
    // Null until startMenu has loaded the menu scene.
    Menu* menu = nullptr;
};

// Operations are looked up by their text, so a renamed or unregistered one would still compile and
// be noticed only here or when pressed.
TEST_F(MenuTest, RegistersEveryOperationCalledByName) {
    for (const char* op :
         {"leftPress", "RightPress", "leftPresslevel", "RightPresslevel", "nextlevel", "btnclicksound",
          "quitbtn", "rewardVideo", "MoreGames", "loadscene", "tutorial", "off"})
        EXPECT_NE(Menu::componentType().find(op), nullptr) << op;
}

// With three trucks the counter runs 0, 2, 0, 1, 2, 0: one wrap to the left and two to the right.
// Each of the five presses plays one step sound and one particle burst, wraps included.
TEST_F(MenuTest, TruckBrowsingWrapsAtBothEndsWithSoundAndParticles) {
    startMenu();
    menu->leftPress();
    EXPECT_EQ(Menu::vehicleCounter, 2);
    menu->RightPress();
    EXPECT_EQ(Menu::vehicleCounter, 0);
    menu->RightPress();
    menu->RightPress();
    menu->RightPress();
    EXPECT_EQ(Menu::vehicleCounter, 0);
    EXPECT_EQ(runtime.audio().playCount("step"), 5);
    EXPECT_EQ(menu->carspawan->plays(), 5);
}

// With ten levels the counter runs 0, 9, 0. Unlike truck browsing, this plays the sound but leaves
// the particles alone.
TEST_F(MenuTest, LevelBrowsingWrapsAtBothEnds) {
    startMenu();
    menu->leftPresslevel();
    EXPECT_EQ(Menu::levelcounter, 9);
    menu->RightPresslevel();
    EXPECT_EQ(Menu::levelcounter, 0);
    EXPECT_EQ(runtime.audio().playCount("step"), 2);
    EXPECT_EQ(menu->carspawan->plays(), 0);
}

// The statics and the time scale get wrong values first, so that the checks prove start-up resets
// them rather than finding them at their defaults. Truck 0 is granted by storing "Truck0" as 1.
TEST_F(MenuTest, StartUpOpensTheFirstTruckAndLevelAndOwnsTheFirstTruck) {
    Menu::vehicleCounter = 2;
    Menu::levelcounter = 5;
    Menu::videonotshown = 1;
    runtime.time().timeScale = 0.0f;
    startMenu();
    EXPECT_EQ(Menu::vehicleCounter, 0);
    EXPECT_EQ(Menu::levelcounter, 0);
    EXPECT_EQ(Menu::videonotshown, 0);
    EXPECT_FALSE(active("videonot"));
    EXPECT_FALSE(active("notenoughbar"));
    EXPECT_FLOAT_EQ(runtime.time().timeScale, 1.0f);
    EXPECT_EQ(runtime.prefs().getInt("Truck0"), 1);
    EXPECT_TRUE(active("Menuscreen"));
    EXPECT_FALSE(active("truckselection"));
}

// An owned truck shows the next button and hides its price label, marker and buy button; a locked
// one does the reverse. The balance goes to every label in Coinstext.
TEST_F(MenuTest, ShowsTheShownTruckWithItsOfferAndHidesTheOthers) {
    runtime.prefs().setInt(state::keys::Coins, 1234);
    startMenu();
    EXPECT_EQ(menu->Coinstext[0]->text, "1234");
    EXPECT_EQ(menu->Coinstext[1]->text, "1234");
    // truck 0 is owned
    EXPECT_TRUE(active("Vehicle0"));
    EXPECT_TRUE(active("Config0"));
    EXPECT_TRUE(active("nextbtn"));
    EXPECT_FALSE(active("buybtn0"));
    EXPECT_FALSE(active("coinvalue0"));
    EXPECT_FALSE(active("unlockbtn0"));
    EXPECT_FALSE(active("Vehicle1"));
    // truck 1 is locked
    menu->RightPress();
    // RightPress only moves the counter; the objects follow on the next frame.
    frames(1);
    EXPECT_FALSE(active("Vehicle0"));
    EXPECT_FALSE(active("Config0"));
    EXPECT_TRUE(active("Vehicle1"));
    EXPECT_TRUE(active("Config1"));
    EXPECT_FALSE(active("nextbtn"));
    EXPECT_TRUE(active("buybtn1"));
    EXPECT_TRUE(active("coinvalue1"));
    EXPECT_TRUE(active("unlockbtn1"));
}

struct PurchaseCase {
    int balance;
    bool bought;
    int balanceAfter;
};

class MenuPurchaseTest : public MenuTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Truck 2 costs 4000. A purchase pays, stores ownership, plays "unlock" and brings up the next
// button; a refusal plays "poor" and raises the notice, leaving balance and ownership as they
// were.
TEST_P(MenuPurchaseTest, BuysTheShownTruckOnlyWhenTheBalanceCoversThePrice) {
    const PurchaseCase c = GetParam();
    runtime.prefs().setInt(state::keys::Coins, c.balance);
    startMenu();
    // The buy button sits under truckselection, which start-up leaves off, so the list is opened
    // before the click.
    runtime.findByName("truckselection")->setActive(true);
    menu->RightPress();
    menu->RightPress();
    frames(1);
    click("buybtn2");  // 4000
    EXPECT_EQ(coins(), c.balanceAfter);
    EXPECT_EQ(runtime.prefs().getInt("Truck2"), c.bought ? 1 : 0);
    EXPECT_EQ(runtime.audio().playCount("unlock"), c.bought ? 1 : 0);
    EXPECT_EQ(runtime.audio().playCount("poor"), c.bought ? 0 : 1);
    frames(1);
    EXPECT_EQ(active("nextbtn"), c.bought);
    EXPECT_EQ(active("buybtn2"), !c.bought);
    EXPECT_EQ(active("notenoughbar"), !c.bought);
    // the notice stays for 4 seconds
    seconds(3.9f);
    EXPECT_EQ(active("notenoughbar"), !c.bought);
    // 3.9 seconds fall just short of the notice's 4 and the extra 0.2 goes past them, which
    // brackets the moment it closes without depending on an exact frame.
    seconds(0.2f);
    EXPECT_FALSE(active("notenoughbar"));

    // a purchase is saved at once; a refusal changes nothing
    engine::PreferenceStore reopened(dir / "prefs.sqlite");
    // A second store on the same file sees only what has been written to disk, so this fails if
    // the purchase were held in memory until a later save.
    EXPECT_EQ(reopened.getInt("Truck2"), c.bought ? 1 : 0);
    EXPECT_EQ(reopened.getInt(state::keys::Coins), c.balanceAfter);
}

// 4000 is exactly the price and leaves 0, 3999 is one coin short, and INT_MAX checks that the
// largest balance is compared and reduced without overflow.
INSTANTIATE_TEST_SUITE_P(Balances, MenuPurchaseTest,
                         ::testing::Values(PurchaseCase{4000, true, 0}, PurchaseCase{3999, false, 3999},
                                           PurchaseCase{INT_MAX, true, INT_MAX - 4000}));

// Paying -5 would add five coins, and with the balance at INT_MAX that addition would overflow.
// The price is refused before the balance is touched; Truck0 is 1 from start-up, not from this
// call.
TEST_F(MenuTest, RefusesANegativePriceWithoutPaying) {
    runtime.prefs().setInt(state::keys::Coins, INT_MAX);
    startMenu();
    menu->purchaseCar(-5);
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_EQ(runtime.prefs().getInt("Truck0"), 1);
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "Truck 0 has a negative price -5"), 1);
}

// Position 0 is always open, and position n above it opens once the preference "Level" + n is set.
// A closed position is still shown, but without the next button.
TEST_F(MenuTest, LevelsOpenOneAfterAnother) {
    startMenu();
    EXPECT_TRUE(active("Level0"));
    EXPECT_TRUE(active("nextbtnlevel"));  // the first level is always open

    menu->RightPresslevel();
    frames(1);
    EXPECT_FALSE(active("Level0"));
    EXPECT_TRUE(active("Level1"));
    EXPECT_FALSE(active("nextbtnlevel"));
    // While the shown position 1 is closed, the button of the position after it is disabled too.
    EXPECT_FALSE(levelButton(2).interactable);

    // clearing the race scene "Level1" opens list position 1
    runtime.prefs().setInt("Level1", 1);
    frames(1);
    EXPECT_TRUE(active("nextbtnlevel"));
    EXPECT_TRUE(levelButton(1).interactable);

    // Clearing "Level1" opens position 1 only; position 2 waits for "Level2".
    menu->RightPresslevel();
    frames(1);
    EXPECT_FALSE(active("nextbtnlevel"));
}

// Position 9 is closed, and the button that would be disabled with it has index 10, past the end
// of the list. The refresh has to skip it, neither reading beyond the list nor wrapping round to
// another button.
TEST_F(MenuTest, ClosedLastLevelLeavesTheOtherButtonsAlone) {
    startMenu();
    menu->leftPresslevel();  // position 9, no level after it
    frames(1);
    EXPECT_TRUE(active("Level9"));
    EXPECT_FALSE(active("nextbtnlevel"));
    for (int i = 0; i < levelCount; ++i) EXPECT_TRUE(levelButton(i).interactable) << i;
}

// The value rises by one every three positions: 0 to 2 give 0, 3 to 5 give 1, 6 to 8 give 2 and 9
// gives 3. It stops at 3, so position 15 gives 3 rather than 5.
TEST_F(MenuTest, LapsFollowTheLevelPosition) {
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    startMenu();
    for (int level = 0; level < levelCount; ++level) {
        // LapsCheck is read after a frame, so that it reflects the press that ended the previous
        // pass.
        frames(1);
        EXPECT_EQ(Menu::LapsCheck, expected[level]) << "level " << level;
        menu->RightPresslevel();
    }
    EXPECT_EQ(Menu::lapsFor(15), 3);
}

// Position 2 is closed here, since "Level2" is not set, yet the tutorial still loads: its check
// comes before the level check. This route leaves Fromgameplay as it was, whereas starting a race
// clears it.
TEST_F(MenuTest, PlayLeadsToTheTutorialWhileItIsNotDoneWhateverLevelIsShown) {
    Menu::Fromgameplay = 1;
    startMenu();
    menu->RightPresslevel();
    menu->RightPresslevel();
    menu->nextlevel();
    // The scene changes three seconds after nextlevel, so index 0 is expected at 2.9 seconds and
    // index 11 at 3.1.
    seconds(2.9f);
    EXPECT_EQ(activeScene(), 0);
    seconds(0.2f);
    EXPECT_EQ(activeScene(), 11);
    EXPECT_EQ(Menu::Fromgameplay, 1);
    EXPECT_EQ(Menu::LapsCheck, 0);
}

// Position 4 is opened by "Level4" and raced at build index 4 + 1 = 5, with the laps value of
// position 4, which is 1.
TEST_F(MenuTest, PlayStartsTheShownLevelOnceTheTutorialIsDone) {
    runtime.prefs().setInt(state::keys::TutorialDone, 1);
    runtime.prefs().setInt("Level4", 1);
    Menu::Fromgameplay = 1;
    startMenu();
    for (int i = 0; i < 4; ++i) menu->RightPresslevel();
    frames(1);
    menu->nextlevel();
    seconds(3.1f);
    EXPECT_EQ(activeScene(), 5);
    EXPECT_EQ(runtime.activeScene().name(), "Level5");
    EXPECT_EQ(Menu::Fromgameplay, 0);
    EXPECT_EQ(Menu::LapsCheck, 1);
}

// Browsing in the three seconds after RACE! used to change what was raced: a closed level,
// an unowned truck, the laps of another level.
TEST_F(MenuTest, TheLevelAndTruckOfRaceAreWhatIsRacedWhateverIsBrowsedWhileItLoads) {
    struct Case {
        const char* what;
        bool tutorialDone;
        int level;                        // shown when RACE! is pressed; open
        std::vector<const char*> browse;  // buttons pressed while the race loads
        int scene;
    };
    const Case cases[] = {
        {"to the closed next level", true, 0, {"RightPresslevel"}, 1},
        {"to a closed level with more laps", true, 3, {"leftPresslevel", "leftPresslevel"}, 4},
        {"to an unowned truck", true, 3, {"RightPress"}, 4},
        {"to both", true, 0, {"leftPresslevel", "leftPress"}, 1},
        {"to an unowned truck before the tutorial", false, 0, {"RightPress", "RightPress"}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state::resetStatics();
        // The preferences carry over between cases, so each case writes all three. "Level3" opens
        // position 3, and "Level1" at 0 keeps position 1 closed, as a browsing target that must
        // not be raced.
        runtime.prefs().setInt(state::keys::TutorialDone, c.tutorialDone ? 1 : 0);
        runtime.prefs().setInt("Level3", 1);
        runtime.prefs().setInt("Level1", 0);
        startMenu();
        for (int i = 0; i < c.level; ++i) menu->RightPresslevel();
        frames(1);
        ASSERT_TRUE(active("nextbtnlevel"));
        menu->nextlevel();
        seconds(1.0f);
        for (const char* button : c.browse) EXPECT_TRUE(menu->invoke(button)) << button;
        // 1.0 + 2.1 seconds take the clock just past the three-second delay, with the browsing
        // well inside it.
        seconds(2.1f);
        EXPECT_EQ(activeScene(), c.scene);
        // Both counters and the laps must end with the values they had when nextlevel was called,
        // because the race reads them from these statics.
        EXPECT_EQ(Menu::levelcounter, c.level);
        EXPECT_EQ(Menu::vehicleCounter, 0);
        EXPECT_EQ(Menu::LapsCheck, Menu::lapsFor(c.level));
        // A refused race logs a warning, so any warning would mean that browsing had made the
        // pending race look closed or unowned.
        for (const auto& line : logs.lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    }
}

TEST_F(MenuTest, AClosedLevelOrAnUnownedTruckIsNeverRaced) {
    struct Case {
        const char* what;
        int truck;
        int level;
        const char* warning;
    };
    // The two warnings count differently: position 2 is reported as level 3, while truck 1 keeps
    // its index from zero.
    const Case cases[] = {
        {"a closed level", 0, 2, "Level 3 is not open; it cannot be raced"},
        {"an unowned truck", 1, 0, "Truck 1 is not owned; it cannot be raced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state::resetStatics();
        // Without this the tutorial would load instead, even from a closed level.
        runtime.prefs().setInt(state::keys::TutorialDone, 1);
        startMenu();
        // Written after start-up, which would set both counters back to 0.
        Menu::vehicleCounter = c.truck;
        Menu::levelcounter = c.level;
        logs.clear();
        menu->nextlevel();
        seconds(3.1f);
        EXPECT_EQ(activeScene(), 0);
        // loadscene can be reached without nextlevel, so it has to make the same check itself. The
        // two attempts account for the two warnings expected below.
        menu->loadscene();  // called by name without RACE!
        frames(1);
        EXPECT_EQ(activeScene(), 0);
        EXPECT_EQ(logs.count(engine::LogLevel::Warning, c.warning), 2);
    }
}

// Fromgameplay at 1 makes start-up skip the main screen and open the truck list. The flag stays
// set, and the truck counter is reset to 0 as on a normal start.
TEST_F(MenuTest, ContinueFromARaceReopensOnTheFirstTruckOfTheTruckList) {
    Menu::Fromgameplay = 1;
    Menu::vehicleCounter = 2;
    startMenu();
    EXPECT_FALSE(active("Menuscreen"));
    EXPECT_TRUE(active("truckselection"));
    EXPECT_TRUE(active("Vehicle0"));
    EXPECT_EQ(Menu::vehicleCounter, 0);
    EXPECT_EQ(Menu::Fromgameplay, 1);
}

// The flag stays 1 while the notice is up; about two seconds after it appeared, notice and flag
// are cleared together.
TEST_F(MenuTest, NoVideoNoticeStaysUntilTheFirstScheduledOff) {
    startMenu();
    Menu::videonotshown = 1;
    frames(1);
    EXPECT_TRUE(active("videonot"));
    seconds(1.9f);
    EXPECT_TRUE(active("videonot"));
    EXPECT_EQ(Menu::videonotshown, 1);
    seconds(0.2f);
    EXPECT_FALSE(active("videonot"));
    EXPECT_EQ(Menu::videonotshown, 0);
    // Waits longer than one more full delay, so that a notice coming back by itself would be
    // caught.
    seconds(2.5f);
    EXPECT_FALSE(active("videonot"));
}

// The address contains characters a shell would interpret. It must reach the platform as one
// unchanged string.
TEST_F(MenuTest, MoreGamesOpensTheStoreAddressFromTheSettings) {
    runtime.settings().set("store.url", "https://example.com/dev?id=1&x=$(whoami)");
    startMenu();
    menu->MoreGames();
    ASSERT_EQ(runtime.platform().openedUrls().size(), 1u);
    EXPECT_EQ(runtime.platform().openedUrls()[0], "https://example.com/dev?id=1&x=$(whoami)");
}

TEST_F(MenuTest, MoreGamesWithoutAStoreAddressLogsAnErrorAndOpensNothing) {
    startMenu();
    menu->MoreGames();
    EXPECT_TRUE(runtime.platform().openedUrls().empty());
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "No store address: the setting store.url is empty"), 1);
}

TEST_F(MenuTest, QuitClickAndRewardWithoutAnAdManager) {
    startMenu();
    menu->btnclicksound();
    EXPECT_EQ(runtime.audio().playCount("click"), 1);
    // With no ad manager the call must not raise the "no video" flag either.
    menu->rewardVideo();  // no ad manager in this scene: nothing happens
    EXPECT_EQ(Menu::videonotshown, 0);
    EXPECT_FALSE(runtime.platform().quitRequested());
    menu->quitbtn();
    EXPECT_TRUE(runtime.platform().quitRequested());
}

// Five presses over four trucks end on 5 mod 4 = 1, passing trucks 1 to 3, which have no offer
// entries. The refresh must check each list's own length instead of relying on the truck count.
TEST_F(MenuTest, ListsShorterThanTheTruckListDoNotBreakTheRefresh) {
    truckCount = 4;
    offerCount = 1;
    levelCount = 2;
    startMenu();
    for (int i = 0; i < 5; ++i) {
        menu->RightPress();
        menu->RightPresslevel();
        frames(1);
    }
    EXPECT_EQ(Menu::vehicleCounter, 1);
    EXPECT_TRUE(active("Vehicle1"));
    EXPECT_FALSE(active("nextbtn"));
    // A price of 0 is valid, unlike a negative one: it makes truck 1 owned, and the next button
    // appears.
    menu->purchaseCar(0);
    frames(1);
    EXPECT_TRUE(active("nextbtn"));
}

// Wrapping left from 0 goes to count - 1, which would be -1 for an empty list; the counters must
// stay at 0 instead.
TEST_F(MenuTest, EmptyListsKeepTheCountersAtZero) {
    truckCount = 0;
    offerCount = 0;
    levelCount = 0;
    startMenu();
    menu->leftPress();
    menu->leftPresslevel();
    frames(1);
    EXPECT_EQ(Menu::vehicleCounter, 0);
    EXPECT_EQ(Menu::levelcounter, 0);
}

}  // namespace
