/*
 * Carries a rewarded video from load to close across two threads. Load results and events are
 * posted to the worker, while the panel reports its outcome to finish, which reads the settings
 * before posting the last events.
 */
#include "adnet/SponsorVideo.h"

#include "adnet/LocalAdNetwork.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace adnet {

void SponsorVideo::describe(engine::Describe<SponsorVideo>& d) { d.name("SponsorVideo"); }

void SponsorVideo::load(const AdRequest& request, const std::string& adUnitId) {
    lastRequest_ = request;
    lastAdUnitId_ = adUnitId;
    ++loads_;
    // Read on the caller's thread, so the task carries a plain bool and leaves the runtime alone.
    bool hasVideo = runtime().settings().getBool("ads.sdkHasVideo", true);
    worker_.post([this, hasVideo] {
        if (hasVideo) {
            loaded_ = true;
            onAdLoaded.raise(*this, EventArgs{});
        } else {
            onAdFailedToLoad.raise(*this, AdFailedToLoadEventArgs{"No fill"});
        }
    });
}

void SponsorVideo::show() {
    if (!loaded_) {
        engine::log::warning("Sponsor video shown before one was loaded");
        return;
    }
    auto* network = get<LocalAdNetwork>();
    if (!network) return;
    engine::Ref<SponsorVideo> self(this);
    bool opened = network->openPanel("A word from our sponsor", [self](ShowResult r) {
        if (auto* v = self.get()) v->finish(r);
    });
    if (!opened) return;
    // One load pays for one show; a panel that did not open leaves the video loaded.
    loaded_ = false;
    ++shows_;
    worker_.post([this] {
        onAdOpening.raise(*this, EventArgs{});
        onAdStarted.raise(*this, EventArgs{});
    });
}

void SponsorVideo::finish(ShowResult result) {
    double amount = 10.0;
    try {
        amount = std::stod(runtime().settings().getString("ads.sdkRewardAmount", "10"));
    } catch (const std::exception&) {
        engine::log::warning("Setting ads.sdkRewardAmount is not a number; the sponsor reports 10");
    }
    worker_.post([this, result, amount] {
        // The reward goes out before the close, so a listener that loads again on close has
        // already been paid. A skipped or failed video raises only the close.
        if (result == ShowResult::Finished) onAdRewarded.raise(*this, Reward{"coins", amount});
        onAdClosed.raise(*this, EventArgs{});
    });
}

}  // namespace adnet
