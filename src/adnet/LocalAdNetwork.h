#pragma once

#include <functional>
#include <string>

#include "adnet/AdSdk.h"
#include "adnet/VideoAdService.h"
#include "adnet/Worker.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace adnet {

class SponsorVideo;

// A house-ad network that needs no internet: both the ad SDK (with a SponsorVideo as its
// rewarded video) and the video-ad service. Its "videos" are the sponsor panel, an overlay
// of its own that survives scene loads like the network itself. Callbacks arrive on worker
// threads. Behaviour comes from the settings ads.sdkHasVideo, ads.serviceReady, ads.outcome
// (finished, skipped or failed) and ads.sdkRewardAmount, read at the moment of each call.
class LocalAdNetwork : public engine::ComponentOf<LocalAdNetwork>, public AdSdk, public VideoAdService {
public:
    static void describe(engine::Describe<LocalAdNetwork>& d);

    // The network of this run, created (and marked to survive) on first use.
    static LocalAdNetwork& in(engine::Runtime& runtime);

    LocalAdNetwork() = default;
    LocalAdNetwork(const LocalAdNetwork& other) : ComponentOf(other), AdSdk(other), VideoAdService(other) {}
    ~LocalAdNetwork() override { worker_.stop(); }

    // Ad SDK
    void initialize(const std::string& appId) override;
    RewardedVideo& rewardedVideo() override;
    // Video-ad service
    void initialize(const std::string& gameId, bool testMode) override;
    bool isSupported() const override { return true; }
    bool isReady() const override;
    PlacementContent placementContent(const std::string& placementId) override;

    // Opens the sponsor panel; false (and a warning) while one is already on screen.
    bool openPanel(const std::string& title, std::function<void(ShowResult)> onEnd);
    bool panelShowing() const;
    engine::SceneObject* panel() const { return overlay_.get(); }

    // Waits until every event and callback raised so far has been delivered.
    void drainWorkers();

    const std::string& sdkAppId() const { return sdkAppId_; }
    bool sdkInitialized() const { return sdkInitialized_; }
    const std::string& serviceGameId() const { return serviceGameId_; }
    bool serviceTestMode() const { return serviceTestMode_; }
    int serviceInitCount() const { return serviceInits_; }
    int serviceShowCount() const { return serviceShows_; }

    // Everything raised during a frame reaches the frame loop's queue before the next frame,
    // still from the network's threads: headless runs and scripts see each answer one frame
    // later, every run alike, however fast the frames go.
    void onAfterUpdate() override { drainWorkers(); }
    void onDestroy() override { worker_.stop(); }

protected:
    void showPlacement(const std::string& placementId, ShowCallback finished) override;

private:
    engine::SceneObject& buildOverlay();

    engine::Ref<engine::SceneObject> overlay_;
    std::string sdkAppId_;
    bool sdkInitialized_ = false;
    std::string serviceGameId_;
    bool serviceTestMode_ = false;
    bool serviceInitialized_ = false;
    int serviceInits_ = 0;
    int serviceShows_ = 0;
    // Last member: stopped first, before anything its tasks touch is gone.
    Worker worker_;
};

}  // namespace adnet
