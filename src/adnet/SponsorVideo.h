#pragma once

#include <atomic>
#include <string>

#include "adnet/AdSdk.h"
#include "adnet/VideoAdService.h"
#include "adnet/Worker.h"

namespace adnet {

// The local network's rewarded video. Loading and every event happen on its own worker
// thread, as with a real SDK; showing opens the network's sponsor panel.
class SponsorVideo : public engine::ComponentOf<SponsorVideo, RewardedVideo> {
public:
    static void describe(engine::Describe<SponsorVideo>& d);

    SponsorVideo() = default;
    SponsorVideo(const SponsorVideo& other) : ComponentOf(other) {}
    ~SponsorVideo() override { worker_.stop(); }

    void load(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override { return loaded_.load(); }
    void show() override;

    // Waits until every event raised so far has reached its listeners.
    void drain() { worker_.drain(); }
    const AdRequest& lastRequest() const { return lastRequest_; }
    const std::string& lastAdUnitId() const { return lastAdUnitId_; }
    int loadCount() const { return loads_; }
    int showCount() const { return shows_; }

    void onDestroy() override { worker_.stop(); }

private:
    void finish(ShowResult result);

    std::atomic<bool> loaded_{false};
    AdRequest lastRequest_;
    std::string lastAdUnitId_;
    int loads_ = 0;
    int shows_ = 0;
    // Last member: stopped first, before anything its tasks touch is gone.
    Worker worker_;
};

}  // namespace adnet
