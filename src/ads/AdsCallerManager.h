#pragma once

#include <string>

#include "adnet/AdSdk.h"
#include "adnet/VideoAdService.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

namespace engine {
class Runtime;
}

namespace ads {

// The one ad manager of the run: rewarded videos from the ad SDK, else from the video-ad
// service, else the menu's no-video notice. It lives on the menu scene's "AdsCallerManager"
// object and survives every later scene load.
class AdsCallerManager : public engine::ComponentOf<AdsCallerManager> {
public:
    static void describe(engine::Describe<AdsCallerManager>& d);

    // The surviving ad manager; null when there is none (the caller skips its ad call).
    static AdsCallerManager* Instance(engine::Runtime& runtime);

    bool test_Ad = true;
    std::string reward_placementId = "rewardedVideo";
    engine::Ref<engine::Button> adButton;
    engine::Ref<adnet::RewardedVideo> rewardBasedVideo;

    std::string SdkAppId;
    std::string RewardedAdUnitId;
    std::string VideoServiceGameId;
    std::string Android_SdkAppId;
    std::string Android_RewardedAdUnitId;
    std::string Android_VideoServiceGameId;
    std::string ios_SdkAppId;
    std::string ios_RewardedAdUnitId;
    std::string ios_VideoServiceGameId;

    void RewardedAdShowMultiple();
    void ShowRewardBasedVideo();
    void RequestRewardBasedVideo();
    adnet::AdRequest CreateAdRequest() const;
    void HandleShowResult(adnet::ShowResult result);

    void HandleRewardBasedVideoLoaded(adnet::RewardedVideo& sender, const adnet::EventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(adnet::RewardedVideo& sender,
                                            const adnet::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(adnet::RewardedVideo& sender, const adnet::EventArgs& args);
    void HandleRewardBasedVideoStarted(adnet::RewardedVideo& sender, const adnet::EventArgs& args);
    void HandleRewardBasedVideoRewarded(adnet::RewardedVideo& sender, const adnet::Reward& reward);
    void HandleRewardBasedVideoClosed(adnet::RewardedVideo& sender, const adnet::EventArgs& args);
    void HandleRewardBasedVideoLeftApplication(adnet::RewardedVideo& sender, const adnet::EventArgs& args);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    static inline engine::Ref<AdsCallerManager> _instance;

    void readSettings();
    void subscribe(adnet::RewardedVideo& video);
    void unsubscribe();

    // Published test identifiers of the SDK and the fixed test device, from the settings.
    std::string androidTestSdkAppId_;
    std::string androidTestRewardedAdUnitId_;
    std::string iosTestSdkAppId_;
    std::string iosTestRewardedAdUnitId_;
    std::string testDeviceId_;
    bool duplicate_ = false;
    // A video is asked for whenever one closes. A load that fails is tried again a few times,
    // further apart each time; after that, the next press for a video starts over.
    static constexpr int kLoadRetries = 3;
    static constexpr float kRetrySeconds = 5.0f;
    int loadFailures_ = 0;
    bool loading_ = false;  // a load asked for (or a retry due) and not yet answered
    // Subscriptions to the SDK video's events; a copy of the manager starts with none.
    struct Subscriptions {
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
        engine::Ref<adnet::RewardedVideo> video;
        int ids[7] = {};
    };
    Subscriptions subscriptions_;
};

}  // namespace ads
