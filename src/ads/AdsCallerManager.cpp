/*
 * Gets rewarded videos loaded, shown and paid for. onCreate picks the identifiers and settles
 * which manager stays, and onStart subscribes to the SDK's video and asks for the first load. A
 * press shows that video if it is loaded and otherwise turns to the video-ad service. Answers from
 * both sources are queued to the frame loop, where the handlers pay coins, record the outcome in
 * the preferences and ask for the next video. loading_ and loadFailures_ tie the presses and the
 * retries together, so that a press does not start a second load while one is pending.
 */
#include "ads/AdsCallerManager.h"

#include <charconv>

#include "adnet/AdNetwork.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "state/Coins.h"
#include "state/CrossScene.h"
#include "state/Keys.h"

namespace ads {

namespace {

// Paid for a finished video from either source, so both are worth the same to the player.
constexpr int rewardCoins = 100;

// Gives the shortest text that reads back as the same double: 10.0 becomes "10" and 0.5 stays
// "0.5", where std::to_string would give "10.000000".
std::string decimal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Ad events arrive on the network's threads. The store and the class-level values belong
// to the frame loop, so each event only queues its handler there; the handler finds the
// manager (and its video) again when it runs, and does nothing if either has gone.
template <class Args>
int forwardToFrameLoop(adnet::Signal<adnet::RewardedVideo&, const Args&>& signal, engine::Runtime& runtime,
                       engine::Ref<AdsCallerManager> self,
                       void (AdsCallerManager::*handler)(adnet::RewardedVideo&, const Args&)) {
    // Looked up while subscribing, so the network's thread touches only the queue and not the rest
    // of the runtime. The queue must outlive the subscription.
    engine::MainThreadQueue* queue = &runtime.mainThread();
    return signal.subscribe([queue, self, handler](adnet::RewardedVideo&, const Args& args) {
        // args is captured by value: the reference is good only while the event is being raised,
        // and the handler runs later.
        queue->post([self, handler, args] {
            AdsCallerManager* manager = self.get();
            adnet::RewardedVideo* video = manager ? manager->rewardBasedVideo.get() : nullptr;
            if (video) (manager->*handler)(*video, args);
        });
    });
}

}  // namespace

void AdsCallerManager::describe(engine::Describe<AdsCallerManager>& d) {
    d.name("AdsCallerManager");
    // The ids name listeners that call this manager. A copy that held them would remove the
    // original's listeners when it was destroyed.
    d.notCopied("subscriptions", &AdsCallerManager::subscriptions_);
    d.link("adButton", &AdsCallerManager::adButton);
    d.link("rewardBasedVideo", &AdsCallerManager::rewardBasedVideo);
    d.op("RewardedAdShowMultiple", &AdsCallerManager::RewardedAdShowMultiple);
    d.op("ShowRewardBasedVideo", &AdsCallerManager::ShowRewardBasedVideo);
    // The retry in HandleRewardBasedVideoFailedToLoad asks for this method by the same string, so
    // the two must change together.
    d.op("RequestRewardBasedVideo", &AdsCallerManager::RequestRewardBasedVideo);
}

// Uses the remembered manager while it exists. Otherwise it searches the runtime, adopts the first
// one found and marks its object to survive scene loads, so a later call takes the short way.
// Callers must be ready for null.
AdsCallerManager* AdsCallerManager::Instance(engine::Runtime& runtime) {
    if (AdsCallerManager* current = _instance.get()) return current;
    AdsCallerManager* found = runtime.findFirst<AdsCallerManager>();
    if (!found) return nullptr;
    _instance = found;
    runtime.markSurvive(found->object());
    return found;
}

// Most keys pass the field's present value as the fallback, so a key missing from the settings
// keeps what the field already held. The test identifiers are read without such a fallback.
void AdsCallerManager::readSettings() {
    const engine::Settings& s = runtime().settings();
    test_Ad = s.getBool("ads.testMode", test_Ad);
    Android_SdkAppId = s.getString("ads.android.sdkAppId", Android_SdkAppId);
    Android_RewardedAdUnitId = s.getString("ads.android.rewardedAdUnitId", Android_RewardedAdUnitId);
    Android_VideoServiceGameId = s.getString("ads.android.videoServiceGameId", Android_VideoServiceGameId);
    ios_SdkAppId = s.getString("ads.ios.sdkAppId", ios_SdkAppId);
    ios_RewardedAdUnitId = s.getString("ads.ios.rewardedAdUnitId", ios_RewardedAdUnitId);
    ios_VideoServiceGameId = s.getString("ads.ios.videoServiceGameId", ios_VideoServiceGameId);
    androidTestSdkAppId_ = s.getString("ads.android.testSdkAppId");
    androidTestRewardedAdUnitId_ = s.getString("ads.android.testRewardedAdUnitId");
    iosTestSdkAppId_ = s.getString("ads.ios.testSdkAppId");
    iosTestRewardedAdUnitId_ = s.getString("ads.ios.testRewardedAdUnitId");
    testDeviceId_ = s.getString("ads.testDeviceId");
}

void AdsCallerManager::onCreate() {
    readSettings();
    engine::PlatformKind kind = runtime().platform().kind;
    if (kind == engine::PlatformKind::Android || kind == engine::PlatformKind::Ios) {
        bool android = kind == engine::PlatformKind::Android;
        // Test mode swaps both SDK identifiers together, for example the two ads.android.test ones
        // on Android. The video service has a single game id per platform and is told of test mode
        // by a flag instead.
        if (test_Ad) {
            SdkAppId = android ? androidTestSdkAppId_ : iosTestSdkAppId_;
            RewardedAdUnitId = android ? androidTestRewardedAdUnitId_ : iosTestRewardedAdUnitId_;
        } else {
            SdkAppId = android ? Android_SdkAppId : ios_SdkAppId;
            RewardedAdUnitId = android ? Android_RewardedAdUnitId : ios_RewardedAdUnitId;
        }
        VideoServiceGameId = android ? Android_VideoServiceGameId : ios_VideoServiceGameId;
        adnet::VideoAdService& service = adnet::videoService(runtime());
        if (service.isSupported()) service.initialize(VideoServiceGameId, test_Ad);
    }
    // Handlers later write 1 here for a rewarded video and 2 for a failed or skipped one; starting
    // from 0 keeps the last run's outcome from being taken for a new one.
    runtime().prefs().setInt(state::keys::RewardWacthed, 0);

    // If Instance has already adopted this very manager, neither branch applies and it simply
    // carries on.
    if (!_instance) {
        _instance = this;
        runtime().markSurvive(object());
    } else if (_instance.get() != this) {
        // Makes onStart return at once, so the extra manager neither subscribes to the video nor
        // asks for a load.
        duplicate_ = true;
        // A reloaded menu brought it; the first one stays in charge.
        runtime().destroy(object());
    }
}

void AdsCallerManager::onStart() {
    if (duplicate_) return;
    // Offline at start means no SDK video is set up by this manager; a press then relies on the
    // video-ad service.
    if (!runtime().platform().internetReachable) return;
    engine::log::info("Internet Available");
    adnet::AdSdk& sdk = adnet::sdk(runtime());
    sdk.initialize(SdkAppId);

    adButton = get<engine::Button>();
    if (auto* button = adButton.get()) button->onClick.bind(*this, &AdsCallerManager::RewardedAdShowMultiple);

    adnet::RewardedVideo& video = sdk.rewardedVideo();
    rewardBasedVideo = &video;
    // Listeners go in before the first request, because the answer may come from another thread at
    // once and would otherwise be missed.
    subscribe(video);
    RequestRewardBasedVideo();
}

// Drops earlier subscriptions first, so that a second call cannot leave two reward listeners and
// pay twice. Each slot in ids belongs to one event, and unsubscribe relies on the same order.
void AdsCallerManager::subscribe(adnet::RewardedVideo& video) {
    unsubscribe();
    engine::Runtime& rt = runtime();
    engine::Ref<AdsCallerManager> self(this);
    subscriptions_.ids[0] =
        forwardToFrameLoop(video.onAdLoaded, rt, self, &AdsCallerManager::HandleRewardBasedVideoLoaded);
    subscriptions_.ids[1] = forwardToFrameLoop(video.onAdFailedToLoad, rt, self,
                                               &AdsCallerManager::HandleRewardBasedVideoFailedToLoad);
    subscriptions_.ids[2] =
        forwardToFrameLoop(video.onAdOpening, rt, self, &AdsCallerManager::HandleRewardBasedVideoOpened);
    subscriptions_.ids[3] =
        forwardToFrameLoop(video.onAdStarted, rt, self, &AdsCallerManager::HandleRewardBasedVideoStarted);
    subscriptions_.ids[4] =
        forwardToFrameLoop(video.onAdRewarded, rt, self, &AdsCallerManager::HandleRewardBasedVideoRewarded);
    subscriptions_.ids[5] =
        forwardToFrameLoop(video.onAdClosed, rt, self, &AdsCallerManager::HandleRewardBasedVideoClosed);
    subscriptions_.ids[6] = forwardToFrameLoop(video.onAdLeavingApplication, rt, self,
                                               &AdsCallerManager::HandleRewardBasedVideoLeftApplication);
    subscriptions_.video = &video;
}

void AdsCallerManager::unsubscribe() {
    adnet::RewardedVideo* video = subscriptions_.video.get();
    if (video) {
        video->onAdLoaded.unsubscribe(subscriptions_.ids[0]);
        video->onAdFailedToLoad.unsubscribe(subscriptions_.ids[1]);
        video->onAdOpening.unsubscribe(subscriptions_.ids[2]);
        video->onAdStarted.unsubscribe(subscriptions_.ids[3]);
        video->onAdRewarded.unsubscribe(subscriptions_.ids[4]);
        video->onAdClosed.unsubscribe(subscriptions_.ids[5]);
        video->onAdLeavingApplication.unsubscribe(subscriptions_.ids[6]);
    }
    // Forgetting the video makes a second call harmless to its listeners. Signal numbers listeners
    // from 1, so an id of 0 matches none of them.
    subscriptions_.video = nullptr;
    for (int& id : subscriptions_.ids) id = 0;
}

// Signal holds its lock while listeners run, so once this returns none of them is still at work.
// Handlers already queued find their reference to the manager empty and do nothing.
void AdsCallerManager::onDestroy() { unsubscribe(); }

void AdsCallerManager::onUpdate() {
    engine::PreferenceStore& prefs = runtime().prefs();
    if (prefs.getInt(state::keys::RewardAdCallDB) == 1) {
        RewardedAdShowMultiple();
        // Put back to 0 whatever came of the attempt, so one stored request leads to one try and
        // not to one every frame.
        prefs.setInt(state::keys::RewardAdCallDB, 0);
    }
}

// Tries the sources in order: a loaded SDK video, then the video-ad service, then the no-video
// notice. When the SDK has nothing loaded, the press may also start a new load, but that video can
// only serve a later press.
void AdsCallerManager::RewardedAdShowMultiple() {
    adnet::RewardedVideo* video = rewardBasedVideo.get();
    if (video && video->isLoaded()) {
        video->show();
        return;
    }
    if (video && !loading_) {
        // the retries gave up earlier: this press may find the network back, for the next one
        loadFailures_ = 0;
        RequestRewardBasedVideo();
    }
    adnet::VideoAdService& service = adnet::videoService(runtime());
    if (!service.isReady()) {
        state::Menu::videonotshown = 1;
        return;
    }
    adnet::PlacementContent content = service.placementContent(reward_placementId);
    if (!content.isShowable()) return;
    // The service may answer on any thread, so the result is queued and the manager looked up
    // again on the frame loop, as for the SDK's events.
    engine::MainThreadQueue* queue = &runtime().mainThread();
    engine::Ref<AdsCallerManager> self(this);
    content.show([queue, self](adnet::ShowResult result) {
        queue->post([self, result] {
            if (auto* manager = self.get()) manager->HandleShowResult(result);
        });
    });
}

void AdsCallerManager::ShowRewardBasedVideo() {
    if (auto* video = rewardBasedVideo.get(); video && video->isLoaded())
        video->show();
    else
        engine::log::info("Reward based video ad is not ready yet");
}

void AdsCallerManager::RequestRewardBasedVideo() {
    if (auto* video = rewardBasedVideo.get()) {
        // Stays true through the waits between retries. Only a successful load or the last failure
        // clears it, which is what keeps presses from loading twice.
        loading_ = true;
        video->load(CreateAdRequest(), RewardedAdUnitId);
    }
}

adnet::AdRequest AdsCallerManager::CreateAdRequest() const {
    // Each load sends the same request; gender and birthday are fixed values and say nothing about
    // the actual player.
    return adnet::AdRequestBuilder()
        .addTestDevice(adnet::simulatorTestDevice)
        .addTestDevice(testDeviceId_)
        .addKeyword("game")
        .setGender(adnet::Gender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// Settles a video shown by the video-ad service. Only Finished pays; Failed and Skipped both store
// 2, and a failure also prepares both sources for another try.
void AdsCallerManager::HandleShowResult(adnet::ShowResult result) {
    engine::PreferenceStore& prefs = runtime().prefs();
    switch (result) {
        case adnet::ShowResult::Failed:
            engine::log::error("Video failed to show");
            prefs.setInt(state::keys::RewardWacthed, 2);
            adnet::videoService(runtime()).initialize(VideoServiceGameId, false);
            if (rewardBasedVideo) RequestRewardBasedVideo();
            break;
        case adnet::ShowResult::Skipped:
            engine::log::warning("The player skipped the video - DO NOT REWARD!");
            prefs.setInt(state::keys::RewardWacthed, 2);
            break;
        case adnet::ShowResult::Finished:
            prefs.setInt(state::keys::RewardWacthed, 1);
            state::addCoins(prefs, rewardCoins);
            break;
    }
}

void AdsCallerManager::HandleRewardBasedVideoLoaded(adnet::RewardedVideo&, const adnet::EventArgs&) {
    engine::log::info("HandleRewardBasedVideoLoaded event received");
    loading_ = false;
    // A success wipes the count, so the next load that fails gets its full set of retries.
    loadFailures_ = 0;
}

void AdsCallerManager::HandleRewardBasedVideoFailedToLoad(adnet::RewardedVideo&,
                                                          const adnet::AdFailedToLoadEventArgs& args) {
    engine::log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
    // With three retries and a step of 5 seconds, the waits are 5, 10 and 15 seconds. The fourth
    // failure in a row gives up and clears loading_, which lets the next press start over.
    if (loadFailures_ < kLoadRetries) {
        ++loadFailures_;
        callAfter("RequestRewardBasedVideo", kRetrySeconds * static_cast<float>(loadFailures_));
    } else {
        loading_ = false;
        engine::log::warning("No rewarded video after " + std::to_string(kLoadRetries + 1) +
                             " tries; the next press for a video tries again");
    }
}

void AdsCallerManager::HandleRewardBasedVideoOpened(adnet::RewardedVideo&, const adnet::EventArgs&) {
    engine::log::info("HandleRewardBasedVideoOpened event received");
}

void AdsCallerManager::HandleRewardBasedVideoStarted(adnet::RewardedVideo&, const adnet::EventArgs&) {
    engine::log::info("HandleRewardBasedVideoStarted event received");
}

// Payment hangs on this event and not on the close, since a skipped video closes too.
void AdsCallerManager::HandleRewardBasedVideoRewarded(adnet::RewardedVideo&, const adnet::Reward& reward) {
    engine::log::info("HandleRewardBasedVideoRewarded event received for " + decimal(reward.amount) + " " +
                      reward.type);
    // The house pays its own fixed reward, whatever the network reports.
    engine::PreferenceStore& prefs = runtime().prefs();
    state::addCoins(prefs, rewardCoins);
    prefs.setInt(state::keys::RewardWacthed, 1);
}

void AdsCallerManager::HandleRewardBasedVideoClosed(adnet::RewardedVideo&, const adnet::EventArgs&) {
    engine::log::info("HandleRewardBasedVideoClosed event received");
    // a shown video is used up: the next press needs a new one
    loadFailures_ = 0;
    RequestRewardBasedVideo();
}

void AdsCallerManager::HandleRewardBasedVideoLeftApplication(adnet::RewardedVideo&, const adnet::EventArgs&) {
    engine::log::info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace ads
