/*
 * Runs the ad manager against the local network and checks what a video does to the saved coins,
 * the watched value and the log. A request comes as a direct call, a button click or a key in the
 * preferences that a frame picks up. The manager plays the SDK's video if one is loaded, and
 * otherwise the service's where that is ready. Outcomes travel from the network's thread into the
 * main thread's queue and are booked by a frame. Tests therefore play the panel to its end, drain
 * the workers and run one more frame before reading the balance.
 */
#include <climits>
#include <thread>

#include "ads/AdsFixture.h"

namespace {

using ads::AdsCallerManager;
using ads_testing::AdsTest;
using engine::LogLevel;

TEST_F(AdsTest, ASdkVideoWatchedToTheEndPaysExactlyOneHundredWhateverTheSdkReports) {
    // An amount unlike the manager's own 100: it may appear in the log but must not reach the
    // balance, which goes from 40 to 140.
    runtime.settings().set("ads.sdkRewardAmount", "7.5");
    runtime.prefs().setInt(state::keys::Coins, 40);
    AdsCallerManager& manager = startMenu();
    ASSERT_TRUE(manager.rewardBasedVideo);
    ASSERT_TRUE(video().isLoaded());
    EXPECT_EQ(logs.count(LogLevel::Info, "HandleRewardBasedVideoLoaded event received"), 1);

    manager.RewardedAdShowMultiple();
    EXPECT_TRUE(panelShowing());
    watchToEnd();

    EXPECT_EQ(coins(), 140);
    EXPECT_EQ(watched(), 1);
    EXPECT_FALSE(panelShowing());
    EXPECT_TRUE(logs.contains("HandleRewardBasedVideoRewarded event received for 7.5 coins"));
    for (const char* line :
         {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
          "HandleRewardBasedVideoClosed event received"})
        EXPECT_EQ(logs.count(LogLevel::Info, line), 1) << line;

    // Nothing more arrives later.
    seconds(6.0f);
    settle();
    EXPECT_EQ(coins(), 140);
}

TEST_F(AdsTest, SkippingTheSdkVideoPaysNothing) {
    AdsCallerManager& manager = startMenu();
    manager.RewardedAdShowMultiple();
    seconds(1.0f);
    runtime.findByName("SkipAd")->get<engine::Button>()->click();
    EXPECT_FALSE(panelShowing());
    // Plays past the point where the video would have ended, so a reward that was only delayed by
    // the skip would show.
    watchToEnd();

    EXPECT_EQ(coins(), 0);
    // A skipped SDK video leaves the value at 0, while a skipped service video sets it to 2.
    EXPECT_EQ(watched(), 0);
    EXPECT_TRUE(logs.contains("HandleRewardBasedVideoClosed event received"));
    EXPECT_FALSE(logs.contains("HandleRewardBasedVideoRewarded"));
}

// One way a service video can end and what must be booked for it, starting from 5 coins. A
// finished video gives 5 + 100 = 105 and a watched value of 1; a skipped or failed one leaves the
// 5 and sets 2.
struct ServiceCase {
    const char* outcome;
    int coins;
    int watched;
    LogLevel level;
    const char* line;
};

class ServiceOutcome : public AdsTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(ServiceOutcome, IsBookedAsTheVideoEnded) {
    const ServiceCase& c = GetParam();
    // Platform and settings are in place before the menu loads, because the manager picks its
    // identifiers and asks for its first video while starting.
    runtime.platform().kind = engine::PlatformKind::Android;
    runtime.settings().set("ads.sdkHasVideo", "false");
    runtime.settings().set("ads.outcome", c.outcome);
    runtime.prefs().setInt(state::keys::Coins, 5);
    AdsCallerManager& manager = startMenu();
    EXPECT_TRUE(logs.contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    ASSERT_FALSE(video().isLoaded());

    manager.RewardedAdShowMultiple();
    // The service's video is counted within the press itself, before any frame runs.
    EXPECT_EQ(network().serviceShowCount(), 1);
    watchToEnd();

    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(watched(), c.watched);
    // Tests the first character, so a row with an empty line skips the log check.
    if (*c.line) {
        EXPECT_EQ(logs.count(c.level, c.line), 1);
    }
    EXPECT_EQ(state::Menu::videonotshown, 0);
}

// The outcome doubles as the test's name, so it must be unique in the list and made of characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(AdsCallerManager, ServiceOutcome,
                         ::testing::Values(ServiceCase{"finished", 105, 1, LogLevel::Info, ""},
                                           ServiceCase{"skipped", 5, 2, LogLevel::Warning,
                                                       "The player skipped the video - DO NOT REWARD!"},
                                           ServiceCase{"failed", 5, 2, LogLevel::Error,
                                                       "Video failed to show"}),
                         [](const auto& p) { return std::string(p.param.outcome); });

TEST_F(AdsTest, SkipButtonOnAServiceVideoIsASkip) {
    runtime.platform().kind = engine::PlatformKind::Android;
    runtime.settings().set("ads.sdkHasVideo", "false");
    runtime.prefs().setInt(state::keys::Coins, 5);
    startMenu().RewardedAdShowMultiple();
    frames(3);
    runtime.findByName("SkipAd")->get<engine::Button>()->click();
    // Settling is enough here, without playing five seconds, because the click has already ended
    // the video.
    settle();
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(watched(), 2);
}

TEST_F(AdsTest, WithoutAnyVideoTheMenuIsAskedForItsNotice) {
    runtime.settings().set("ads.sdkHasVideo", "false");
    runtime.settings().set("ads.serviceReady", "false");
    runtime.platform().kind = engine::PlatformKind::Android;
    startMenu();

    runtime.prefs().setInt(state::keys::RewardAdCallDB, 1);
    frames(1);
    EXPECT_EQ(state::Menu::videonotshown, 1);
    // The key is cleared even though no video could be shown; otherwise the request would be
    // repeated in each following frame.
    EXPECT_EQ(runtime.prefs().getInt(state::keys::RewardAdCallDB), 0);
    EXPECT_FALSE(panelShowing());
    EXPECT_EQ(network().serviceShowCount(), 0);
}

TEST_F(AdsTest, TheRequestKeyIsTakenOnceAndLeadsToOneVideo) {
    startMenu();
    runtime.prefs().setInt(state::keys::RewardAdCallDB, 1);
    frames(1);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::RewardAdCallDB), 0);
    EXPECT_EQ(video().showCount(), 1);
    // More frames while the video plays: a key still read as set would lead to another show.
    frames(5);
    EXPECT_EQ(video().showCount(), 1);
    EXPECT_EQ(state::Menu::videonotshown, 0);
}

TEST_F(AdsTest, TheManagersOwnButtonShowsAVideo) {
    AdsCallerManager& manager = startMenu();
    ASSERT_TRUE(manager.adButton);
    // The button is the one on the manager's own object, which the fixture places there.
    EXPECT_EQ(manager.adButton->object().name, "AdsCallerManager");
    manager.adButton->click();
    EXPECT_EQ(video().showCount(), 1);
}

// The button used to pay once a run: nothing loaded the next video after the first closed.
TEST_F(AdsTest, EveryVideoThatClosesLoadsTheNextSoTheButtonKeepsWorking) {
    AdsCallerManager& manager = startMenu();
    for (int press = 1; press <= 6; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(video().isLoaded());
        manager.RewardedAdShowMultiple();
        ASSERT_TRUE(panelShowing());
        if (press == 3) runtime.findByName("SkipAd")->get<engine::Button>()->click();
        watchToEnd();
        // The menu's start loads the first video and each close loads another, so press 1 ends
        // with 2 loads and press 6 with 7. The skipped third video closes too and counts the same.
        EXPECT_EQ(video().loadCount(), press + 1);
    }
    EXPECT_EQ(video().showCount(), 6);
    // Five of the six videos are watched to the end: 5 * 100 = 500.
    EXPECT_EQ(coins(), 500);  // the skipped one pays nothing
    EXPECT_EQ(state::Menu::videonotshown, 0);
    EXPECT_EQ(network().serviceShowCount(), 0);
}

TEST_F(AdsTest, ALoadThatFailsIsTriedAgainAFewTimesThenTheNextPressStartsOver) {
    runtime.settings().set("ads.sdkHasVideo", "false");
    AdsCallerManager& manager = startMenu();
    EXPECT_EQ(video().loadCount(), 1);
    // The waits between tries are 5, 10 and 15 seconds. With the load at the start that makes 1 +
    // 3 = 4 tries, and the last second is slack.
    seconds(5.0f + 10.0f + 15.0f + 1.0f);
    settle();
    EXPECT_EQ(video().loadCount(), 4);
    EXPECT_EQ(logs.count(LogLevel::Warning,
                         "No rewarded video after 4 tries; the next press for a video tries again"),
              1);
    // Well beyond the longest wait, to show that trying has stopped and not merely slowed down.
    seconds(60.0f);
    EXPECT_EQ(video().loadCount(), 4);

    // the network is back: the press that finds nothing gives the notice and asks again
    runtime.settings().set("ads.sdkHasVideo", "true");
    manager.RewardedAdShowMultiple();
    EXPECT_EQ(state::Menu::videonotshown, 1);
    EXPECT_EQ(video().loadCount(), 5);
    // Lets the fifth load finish on the worker, so that the next press finds a video.
    settle();
    manager.RewardedAdShowMultiple();
    EXPECT_EQ(video().showCount(), 1);
    watchToEnd();
    EXPECT_EQ(coins(), 100);
}

TEST_F(AdsTest, AFailedServiceVideoStartsTheServiceAgainInLiveModeAndAsksForAnSdkVideo) {
    runtime.platform().kind = engine::PlatformKind::Android;
    runtime.settings().set("ads.sdkHasVideo", "false");
    runtime.settings().set("ads.outcome", "failed");
    AdsCallerManager& manager = startMenu();
    EXPECT_EQ(network().serviceInitCount(), 1);
    EXPECT_TRUE(network().serviceTestMode());

    manager.RewardedAdShowMultiple();  // no SDK video: the service, which fails
    EXPECT_EQ(network().serviceShowCount(), 1);
    // Switched on after the press: that press has to fall back to the service, while loads from
    // here on succeed.
    runtime.settings().set("ads.sdkHasVideo", "true");
    // A baseline for the check below, which asks for more loads and not an exact number, since a
    // timed retry can add one of its own.
    int loads = video().loadCount();
    playUntilThePanelCloses();  // a retry of the failed load falls due meanwhile too
    settle();
    EXPECT_EQ(watched(), 2);
    EXPECT_EQ(network().serviceInitCount(), 2);
    EXPECT_FALSE(network().serviceTestMode());  // started again in live mode
    EXPECT_GT(video().loadCount(), loads);
    EXPECT_TRUE(video().isLoaded());

    manager.RewardedAdShowMultiple();  // the SDK's video
    EXPECT_EQ(video().showCount(), 1);
    // Still 1: with both kinds of video available, the SDK's is chosen over the service's.
    EXPECT_EQ(network().serviceShowCount(), 1);
}

TEST_F(AdsTest, EventsFromTheWorkerThreadTouchTheStoreOnlyInAFrame) {
    runtime.prefs().setInt(state::keys::Coins, 10);
    AdsCallerManager& manager = startMenu();
    // A default id stands for no thread, so the first check on it below tells whether the listener
    // was called at all.
    std::thread::id raisedOn;
    std::mutex m;
    int id = video().onAdRewarded.subscribe([&](adnet::RewardedVideo&, const adnet::Reward&) {
        std::lock_guard<std::mutex> lock(m);
        raisedOn = std::this_thread::get_id();
    });

    manager.RewardedAdShowMultiple();
    // Stops in the frame that closes the panel. Another frame would book the reward before the
    // checks below could find it waiting.
    playUntilThePanelCloses();
    network().drainWorkers();
    // The listener refers to locals of this test, so it is removed before they go out of scope.
    video().onAdRewarded.unsubscribe(id);
    // Delivered by the network, queued for the frame loop, not yet booked.
    EXPECT_GT(runtime.mainThread().size(), 0u);
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(watched(), 0);
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_NE(raisedOn, std::thread::id());
        EXPECT_NE(raisedOn, std::this_thread::get_id());
    }

    runtime.frame(testing_support::kFrame);
    // A single frame takes the event from the queue and books it: 10 + 100 = 110.
    EXPECT_EQ(coins(), 110);
    EXPECT_EQ(watched(), 1);
}

TEST_F(AdsTest, TheOutcomeIsBookedInTheVeryNextFrameHoweverFastFramesRun) {
    for (auto kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        runtime.platform().kind = kind;
        runtime.settings().set("ads.sdkHasVideo", kind == engine::PlatformKind::Android ? "false" : "true");
        // Each pass starts from nothing, so both must end at 100; the same manager serves both,
        // since it survives the second menu load.
        runtime.prefs().setInt(state::keys::Coins, 0);
        load(menu);
        frames(2);
        AdsCallerManager::Instance(runtime)->RewardedAdShowMultiple();
        playUntilThePanelCloses();
        EXPECT_EQ(coins(), 0);
        // No drain comes before this frame, unlike in the tests around it: the outcome must be
        // booked here even when the worker was given no extra time to deliver it.
        runtime.frame(testing_support::kFrame);
        EXPECT_EQ(coins(), 100) << engine::platformName(kind);
    }
}

TEST_F(AdsTest, AServiceResultWaitsForTheFrameLoopToo) {
    runtime.platform().kind = engine::PlatformKind::Android;
    runtime.settings().set("ads.sdkHasVideo", "false");
    startMenu().RewardedAdShowMultiple();
    playUntilThePanelCloses();
    network().drainWorkers();
    // The result has left the network's thread but waits in the main thread's queue, so the
    // balance is untouched until a frame runs.
    EXPECT_GT(runtime.mainThread().size(), 0u);
    EXPECT_EQ(coins(), 0);
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(coins(), 100);
}

TEST_F(AdsTest, APausedGameStillPlaysTheVideoToItsEnd) {
    AdsCallerManager& manager = startMenu();
    runtime.time().timeScale = 0.0f;
    manager.RewardedAdShowMultiple();
    seconds(2.5f);
    auto* bar = runtime.findByName("SponsorProgress")->get<engine::Image>();
    // 2.5 of 5 seconds is half, although scaled time stands still.
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
    watchToEnd();
    EXPECT_EQ(coins(), 100);
}

TEST_F(AdsTest, AVideoGoesOnAcrossASceneLoadAndPays) {
    AdsCallerManager& manager = startMenu();
    manager.RewardedAdShowMultiple();
    seconds(1.0f);
    // The race scene has no manager of its own, so the payment below depends on both the manager
    // and the panel surviving the load.
    load(race);
    EXPECT_TRUE(panelShowing());
    watchToEnd();
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(AdsCallerManager::Instance(runtime), &manager);
}

TEST_F(AdsTest, ASecondManagerRemovesItselfAndResetsTheOutcome) {
    AdsCallerManager& first = startMenu();
    first.RewardedAdShowMultiple();
    watchToEnd();
    ASSERT_EQ(watched(), 1);

    load(race);
    load(menu);  // brings a second manager, outside any frame
    // Checked before any frame: the second manager resets the value as the scene loads, not when
    // it would start.
    EXPECT_EQ(watched(), 0);
    // Gives the duplicate's removal time to take effect before the managers are counted.
    frames(2);
    auto all = runtime.findAll<AdsCallerManager>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], &first);
    EXPECT_EQ(AdsCallerManager::Instance(runtime), &first);
    // The duplicate's whole object has to go, not just its component, or the name could lead to
    // the wrong one.
    EXPECT_EQ(runtime.findByName("AdsCallerManager"), &first.object());
}

// Loads a scene from inside a frame, as the game's buttons do.
class SceneLoader : public engine::ComponentOf<SceneLoader> {
public:
    static void describe(engine::Describe<SceneLoader>& d) { d.name("SceneLoader"); }
    // Negative means that no load is pending.
    int target = -1;
    void onUpdate() override {
        if (target >= 0) runtime().loadScene(target);
        // Cleared so that one request loads the scene once. It relies on this component still
        // existing when loadScene() returns.
        target = -1;
    }
};

TEST_F(AdsTest, ASecondManagerFromAReloadInsideAFrameRemovesItselfToo) {
    AdsCallerManager& first = startMenu();
    // A value other than 0, so that the reset done by the second manager can be seen.
    runtime.prefs().setInt(state::keys::RewardWacthed, 2);
    auto& loader = runtime.activeScene().create("Loader").add<SceneLoader>();
    frames(1);
    loader.target = menu;
    // The load happens inside this frame's updates, so the second manager appears while the frame
    // is still running.
    frames(1);
    EXPECT_EQ(watched(), 0);
    frames(2);
    auto all = runtime.findAll<AdsCallerManager>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], &first);
    // The survivor still works; the duplicate never started.
    EXPECT_EQ(logs.count(LogLevel::Info, "Internet Available"), 1);
    runtime.prefs().setInt(state::keys::RewardAdCallDB, 1);
    frames(1);
    EXPECT_EQ(video().showCount(), 1);
}

TEST_F(AdsTest, InstanceIsEmptyWithoutAManager) {
    load(race);
    // Callers have to expect null in a scene reached without passing through the menu.
    EXPECT_EQ(AdsCallerManager::Instance(runtime), nullptr);
}

TEST_F(AdsTest, WithoutInternetTheSdkIsNeverSetUpButTheServiceStillServes) {
    runtime.platform().kind = engine::PlatformKind::Android;
    // Set before the menu loads, because the manager looks at the connection as it starts and does
    // not look again later.
    runtime.platform().internetReachable = false;
    AdsCallerManager& manager = startMenu();
    EXPECT_FALSE(manager.rewardBasedVideo);
    EXPECT_FALSE(manager.adButton);
    EXPECT_FALSE(network().sdkInitialized());
    EXPECT_FALSE(logs.contains("Internet Available"));

    runtime.platform().internetReachable = true;  // coming back later changes nothing
    frames(2);
    EXPECT_FALSE(network().sdkInitialized());

    // With no SDK video to play, the press goes to the service, which pays the same 100.
    manager.RewardedAdShowMultiple();
    watchToEnd();
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(network().serviceShowCount(), 1);
}

// One platform and mode, with the identifiers the manager must pick for them. serviceInits is how
// often the service is started; where it is 0, the service's id and mode are not checked.
struct IdentifierCase {
    engine::PlatformKind platform;
    bool testMode;
    const char* sdkAppId;
    const char* unitId;
    const char* gameId;
    int serviceInits;
};

class Identifiers : public AdsTest, public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(Identifiers, FollowThePlatformAndTestMode) {
    const IdentifierCase& c = GetParam();
    runtime.platform().kind = c.platform;
    runtime.settings().set("ads.testMode", c.testMode ? "true" : "false");
    AdsCallerManager& manager = startMenu();
    EXPECT_EQ(manager.test_Ad, c.testMode);
    EXPECT_EQ(manager.SdkAppId, c.sdkAppId);
    EXPECT_EQ(manager.RewardedAdUnitId, c.unitId);
    EXPECT_EQ(manager.VideoServiceGameId, c.gameId);
    // The same identifiers are checked again on the network's side, to show that the manager
    // passed on what it picked.
    EXPECT_EQ(network().sdkAppId(), c.sdkAppId);
    EXPECT_EQ(video().lastAdUnitId(), c.unitId);
    EXPECT_EQ(network().serviceInitCount(), c.serviceInits);
    if (c.serviceInits) {
        EXPECT_EQ(network().serviceGameId(), c.gameId);
        EXPECT_EQ(network().serviceTestMode(), c.testMode);
    }
}

// The game id is the same in test and live mode on a platform; what differs for the service is the
// mode flag handed over with it. Test names join platform and mode, which keeps them unique.
INSTANTIATE_TEST_SUITE_P(
    AdsCallerManager, Identifiers,
    ::testing::Values(
        IdentifierCase{engine::PlatformKind::Android, true, "test-android-app", "test-android-unit",
                       "game-android", 1},
        IdentifierCase{engine::PlatformKind::Android, false, "live-android-app", "live-android-unit",
                       "game-android", 1},
        IdentifierCase{engine::PlatformKind::Ios, true, "test-ios-app", "test-ios-unit", "game-ios", 1},
        IdentifierCase{engine::PlatformKind::Ios, false, "live-ios-app", "live-ios-unit", "game-ios", 1},
        IdentifierCase{engine::PlatformKind::Desktop, true, "", "", "", 0}),
    [](const auto& p) {
        return std::string(engine::platformName(p.param.platform)) + (p.param.testMode ? "Test" : "Live");
    });

TEST_F(AdsTest, TheAdRequestCarriesTheTestDevicesAndTargeting) {
    startMenu();
    const adnet::AdRequest& r = video().lastRequest();
    // The comparison is ordered: the simulator's entry comes first, then the device id from the
    // fixture's settings.
    EXPECT_EQ(r.testDevices,
              (std::vector<std::string>{adnet::simulatorTestDevice, "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, (std::vector<std::string>{"game"}));
    EXPECT_EQ(r.gender, adnet::Gender::Male);
    EXPECT_EQ(r.birthday, (adnet::Date{1985, 1, 1}));
    EXPECT_FALSE(r.childDirected);
    EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

TEST_F(AdsTest, ABalanceAtTheTopDoesNotWrap) {
    // Adding 100 here would pass INT_MAX by 70, and signed overflow is undefined, so the balance
    // has to stop at the maximum. The video still counts as watched.
    runtime.prefs().setInt(state::keys::Coins, INT_MAX - 30);
    startMenu().RewardedAdShowMultiple();
    watchToEnd();
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_EQ(watched(), 1);
}

TEST_F(AdsTest, ShowRewardBasedVideoLogsWhenNothingIsLoaded) {
    runtime.settings().set("ads.sdkHasVideo", "false");
    // This call only logs when no video is loaded; it opens no panel.
    startMenu().ShowRewardBasedVideo();
    EXPECT_EQ(logs.count(LogLevel::Info, "Reward based video ad is not ready yet"), 1);
    EXPECT_FALSE(panelShowing());
}

TEST_F(AdsTest, ARunThatEndsMidVideoShutsDownCleanly) {
    startMenu().RewardedAdShowMultiple();
    // One second of five leaves the video unfinished. There is nothing to compare afterwards: the
    // test fails only if tearing down crashes or hangs.
    seconds(1.0f);
    // The fixture's runtime goes away with the panel up and the network's threads alive.
}

}  // namespace
