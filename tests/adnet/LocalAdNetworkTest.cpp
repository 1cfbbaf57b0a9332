/*
 * Checks the ad network from the bottom up: the worker's task queue in its threaded and inline
 * kinds, the signal that carries events, and the local network that plays sponsor videos behind
 * two interfaces. In the network tests, frames run on the test's own thread move a video along,
 * while results and events are delivered on a worker thread. Callbacks there write under a mutex
 * or to an atomic, and a test drains the workers before it reads what arrived. Draining does not
 * advance a video, so its five seconds of frames have to come first.
 */
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "adnet/AdNetwork.h"
#include "adnet/LocalAdNetwork.h"
#include "adnet/SponsorPanel.h"
#include "adnet/SponsorVideo.h"
#include "adnet/Worker.h"
#include "support/TestRuntime.h"

namespace {

using adnet::ShowResult;
using testing_support::RuntimeTest;

TEST(Worker, RunsTasksInOrderOnItsOwnThread) {
    adnet::Worker worker;
    std::mutex m;
    std::vector<int> order;
    std::thread::id ranOn;
    for (int i = 0; i < 50; ++i)
        worker.post([&, i] {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(i);
            ranOn = std::this_thread::get_id();
        });
    // Waits for the queued tasks; without it the size check below could run while some of the 50
    // are still waiting.
    worker.drain();
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(Worker, RunsNothingOnceStopped) {
    std::atomic<int> ran{0};
    adnet::Worker worker;
    // Keeps the worker busy for 20 ms, so the ten counting tasks are still queued when stop() is
    // called and have to be dropped.
    worker.post([&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    for (int i = 0; i < 10; ++i) worker.post([&] { ++ran; });
    worker.stop();
    int afterStop = ran.load();
    worker.post([&] { ++ran; });
    // Draining a stopped worker must return rather than wait for the task posted after the stop.
    worker.drain();
    EXPECT_EQ(ran.load(), afterStop);
    EXPECT_EQ(afterStop, 0);
}

TEST(Worker, AnInlineWorkerRunsItsTasksInOrderInsideTheDrainOnTheDrainingThread) {
    // The inline kind runs tasks on the thread that drains, so the vectors here need no mutex.
    adnet::Worker worker(adnet::Worker::Kind::Inline);
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    auto note = [&](int i) {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
    };
    for (int i = 0; i < 3; ++i)
        worker.post([&, i] {
            note(i);
            // what a task posts runs in the same drain, after what was already waiting
            if (i == 0) worker.post([&] { note(10); });
            // and a task that drains does not run the others out of turn
            worker.drain();
        });
    EXPECT_TRUE(order.empty()) << "nothing runs before the drain";
    worker.drain();
    // Task 0 posts 10 while 1 and 2 are already queued, so 10 comes last; the nested drains change
    // nothing in that order.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10}));
    for (std::thread::id id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Worker, AnInlineWorkerRunsNothingOnceStopped) {
    int ran = 0;
    adnet::Worker worker(adnet::Worker::Kind::Inline);
    worker.post([&] {
        ++ran;
        // Stops the worker from inside its own drain: the task queued behind this one is dropped,
        // as is the one posted later, which leaves the count at 1.
        worker.stop();
    });
    worker.post([&] { ++ran; });
    worker.drain();
    worker.post([&] { ++ran; });
    worker.drain();
    EXPECT_EQ(ran, 1);
}

TEST(Signal, NeverCallsAListenerAfterItUnsubscribed) {
    adnet::Signal<int> signal;
    std::atomic<int> calls{0};
    std::atomic<bool> gone{false};
    std::atomic<bool> lateCall{false};
    int id = signal.subscribe([&](int) {
        // The flag is set after unsubscribe() has returned, so a call that sees it has outlived
        // its subscription.
        if (gone) lateCall = true;
        ++calls;
    });
    // Declared after the signal and the flags, so it is destroyed before the things its tasks
    // refer to.
    adnet::Worker worker;
    // Far more raises than the ten waited for below, so that unsubscribing is likely to fall in
    // the middle of them.
    for (int i = 0; i < 2000; ++i) worker.post([&signal, i] { signal.raise(i); });
    while (calls.load() < 10) std::this_thread::yield();
    signal.unsubscribe(id);
    gone = true;
    // Lets the remaining raises run with no listener left, which is when a late call would show.
    worker.drain();
    EXPECT_FALSE(lateCall.load());
    EXPECT_EQ(signal.size(), 0u);
}

// Holds two empty scenes to move between and gathers service results. Members from m to
// resultThread are shared with the network's thread.
class LocalAdNetworkTest : public RuntimeTest {
protected:
    LocalAdNetworkTest() {
        scene = addScene("Menu", [](engine::Scene&) {});
        other = addScene("Level1", [](engine::Scene&) {});
        load(scene);
    }
    // The network's threads write into this fixture: they stop before it goes.
    ~LocalAdNetworkTest() override {
        // Looks for an existing network instead of calling network(), which would create one in a
        // test that has none or has already destroyed it.
        if (auto* n = runtime.findFirst<adnet::LocalAdNetwork>()) runtime.destroy(n->object());
    }
    adnet::LocalAdNetwork& network() { return adnet::LocalAdNetwork::in(runtime); }
    adnet::SponsorPanel* panel() {
        auto* root = network().panel();
        // Null until a first video has had the panel built.
        return root ? root->get<adnet::SponsorPanel>() : nullptr;
    }
    // Shows a service video and collects its result, delivered on the network's thread.
    void showService() {
        adnet::VideoAdService& service = adnet::videoService(runtime);
        service.placementContent("rewardedVideo").show([this](ShowResult r) {
            std::lock_guard<std::mutex> lock(m);
            results.push_back(r);
            resultThread = std::this_thread::get_id();
        });
    }
    std::vector<ShowResult> collected() {
        // Drains before taking the lock: the result callback needs the same mutex, so draining
        // while holding it would deadlock.
        network().drainWorkers();
        std::lock_guard<std::mutex> lock(m);
        return results;
    }

    int scene = 0;
    int other = 0;
    std::mutex m;
    std::vector<ShowResult> results;
    std::thread::id resultThread;
};

TEST_F(LocalAdNetworkTest, IsOneSurvivingNetworkForBothInterfaces) {
    adnet::LocalAdNetwork& n = network();
    // The network is converted to each interface before comparing, because two base classes of one
    // object can have different addresses.
    EXPECT_EQ(static_cast<adnet::AdSdk*>(&n), &adnet::sdk(runtime));
    EXPECT_EQ(static_cast<adnet::VideoAdService*>(&n), &adnet::videoService(runtime));
    // Living in the persistent scene is what carries the network through the scene load below.
    EXPECT_EQ(&n.object().scene(), &runtime.persistentScene());
    load(other);
    EXPECT_EQ(&network(), &n);
}

TEST_F(LocalAdNetworkTest, TheServiceIsReadyOnlyOnceStartedAndWhileTheSettingSaysSo) {
    adnet::VideoAdService& service = adnet::videoService(runtime);
    EXPECT_TRUE(service.isSupported());
    EXPECT_FALSE(service.isReady());
    EXPECT_FALSE(service.placementContent("rewardedVideo").isShowable());
    service.initialize("game", true);
    EXPECT_TRUE(service.isReady());
    // The setting is consulted at each query, so the change counts without another initialize().
    runtime.settings().set("ads.serviceReady", "false");
    EXPECT_FALSE(service.isReady());
}

TEST_F(LocalAdNetworkTest, TheSponsorPanelFillsInFiveSecondsOfUnscaledTime) {
    adnet::videoService(runtime).initialize("game", true);
    // Stops scaled time; a panel that counted scaled seconds would never fill.
    runtime.time().timeScale = 0.0f;
    showService();
    ASSERT_NE(panel(), nullptr);
    auto* bar = runtime.findByName("SponsorProgress")->get<engine::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    seconds(2.0f);
    // 2 of 5 seconds is 0.4; the tolerance of 0.02 allows for a tenth of a second of frame
    // rounding.
    EXPECT_NEAR(bar->fillAmount, 0.4f, 0.02f);
    EXPECT_TRUE(collected().empty());
    EXPECT_FALSE(adnet::videoService(runtime).isReady());  // busy while on screen
    // Brings the total to 5.1 seconds, just past the end of the video.
    seconds(3.1f);
    EXPECT_EQ(collected(), std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_NE(resultThread, std::this_thread::get_id());
    EXPECT_FALSE(network().panel()->activeSelf());
}

TEST_F(LocalAdNetworkTest, TheOutcomeSettingDecidesHowAVideoEnds) {
    adnet::videoService(runtime).initialize("game", true);
    // Grows alongside the fixture's results, which are not cleared between passes, so each
    // comparison also shows that a video gave exactly one result.
    std::vector<ShowResult> expected;
    for (auto [text, result] :
         {std::pair{"failed", ShowResult::Failed}, std::pair{"skipped", ShowResult::Skipped},
          std::pair{"finished", ShowResult::Finished}, std::pair{"bogus", ShowResult::Finished}}) {
        runtime.settings().set("ads.outcome", text);
        showService();
        seconds(5.2f);
        expected.push_back(result);
        EXPECT_EQ(collected(), expected) << text;
    }
    EXPECT_TRUE(
        logs.contains("Setting ads.outcome \"bogus\" is not finished, skipped or failed; using finished"));
}

TEST_F(LocalAdNetworkTest, TheSkipButtonEndsTheVideoAtOnce) {
    adnet::videoService(runtime).initialize("game", true);
    showService();
    frames(10);
    auto* skip = runtime.findByName("SkipAd");
    ASSERT_NE(skip, nullptr);
    skip->get<engine::Button>()->click();
    // No frame runs between the click and this check, so the click itself has to end the video.
    EXPECT_EQ(collected(), std::vector<ShowResult>{ShowResult::Skipped});
    // Longer than a whole video: the panel's timer must not add a second result after the skip.
    seconds(6.0f);
    EXPECT_EQ(collected().size(), 1u);
}

TEST_F(LocalAdNetworkTest, OnePanelAtATimeAndItIsBuiltOnce) {
    adnet::videoService(runtime).initialize("game", true);
    showService();
    engine::SceneObject* first = network().panel();
    // While a panel is up, another request is refused with false instead of being queued.
    EXPECT_FALSE(network().openPanel("again", [](ShowResult) {}));
    seconds(5.2f);
    showService();
    EXPECT_EQ(network().panel(), first);
    EXPECT_EQ(runtime.findByName("SponsorAd"), first);
    EXPECT_EQ(&first->scene(), &runtime.persistentScene());
}

TEST_F(LocalAdNetworkTest, TheSdkVideoLoadsShowsOnceAndRaisesItsEventsOnItsThread) {
    adnet::AdSdk& sdk = adnet::sdk(runtime);
    sdk.initialize("app");
    adnet::RewardedVideo& video = sdk.rewardedVideo();
    std::mutex em;
    std::vector<std::string> events;
    std::thread::id raisedOn;
    auto note = [&](const std::string& e) {
        std::lock_guard<std::mutex> lock(em);
        events.push_back(e);
        raisedOn = std::this_thread::get_id();
    };
    video.onAdLoaded.subscribe([&](adnet::RewardedVideo&, const adnet::EventArgs&) { note("loaded"); });
    video.onAdOpening.subscribe([&](adnet::RewardedVideo&, const adnet::EventArgs&) { note("opening"); });
    video.onAdStarted.subscribe([&](adnet::RewardedVideo&, const adnet::EventArgs&) { note("started"); });
    video.onAdRewarded.subscribe([&](adnet::RewardedVideo&, const adnet::Reward& r) {
        // The cast makes the text read 10 rather than 10.000000.
        note("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
    video.onAdClosed.subscribe([&](adnet::RewardedVideo&, const adnet::EventArgs&) { note("closed"); });

    video.load(adnet::AdRequestBuilder().addKeyword("game").build(), "unit");
    // Loading finishes on the worker, so isLoaded() can be relied on only after this drain.
    network().drainWorkers();
    ASSERT_TRUE(video.isLoaded());
    video.show();
    // Showing uses up the loaded video at once, not when it ends.
    EXPECT_FALSE(video.isLoaded());
    video.show();  // nothing loaded any more
    EXPECT_TRUE(logs.contains("Sponsor video shown before one was loaded"));
    seconds(5.2f);
    // Comes before the lock on em, which the listeners need in order to finish.
    network().drainWorkers();
    std::lock_guard<std::mutex> lock(em);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded", "opening", "started", "rewarded 10 coins", "closed"}));
    EXPECT_NE(raisedOn, std::this_thread::get_id());
}

TEST_F(LocalAdNetworkTest, WithoutAVideoTheLoadFails) {
    runtime.settings().set("ads.sdkHasVideo", "false");
    adnet::RewardedVideo& video = adnet::sdk(runtime).rewardedVideo();
    std::mutex em;
    std::string message;
    video.onAdFailedToLoad.subscribe([&](adnet::RewardedVideo&, const adnet::AdFailedToLoadEventArgs& a) {
        std::lock_guard<std::mutex> lock(em);
        message = a.message;
    });
    video.load({}, "unit");
    network().drainWorkers();
    EXPECT_FALSE(video.isLoaded());
    std::lock_guard<std::mutex> lock(em);
    EXPECT_EQ(message, "No fill");
}

TEST_F(LocalAdNetworkTest, NoCallbackArrivesOnceTheNetworkIsGone) {
    adnet::videoService(runtime).initialize("game", true);
    showService();
    adnet::RewardedVideo& video = adnet::sdk(runtime).rewardedVideo();
    std::atomic<int> events{0};
    video.onAdLoaded.subscribe([&](adnet::RewardedVideo&, const adnet::EventArgs&) { ++events; });
    runtime.destroy(network().object());
    // Outlasts the video, so the panel reaches its end after the network has been destroyed.
    seconds(5.2f);
    // Its panel ended with nobody to tell; a new network answers from now on.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(events.load(), 0);
}

TEST_F(LocalAdNetworkTest, APanelTakenDownMidVideoEndsAsAFailure) {
    adnet::videoService(runtime).initialize("game", true);
    showService();
    frames(5);
    runtime.destroy(*network().panel());
    // Destroying the panel still produces a result, so the caller is not left waiting, and it
    // frees the service for the next video.
    EXPECT_EQ(collected(), std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(adnet::videoService(runtime).isReady());
}

}  // namespace
