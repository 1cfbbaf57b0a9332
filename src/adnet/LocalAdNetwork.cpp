/*
 * Plays the part of both ad services with one component, found or created on demand for each
 * runtime. A placement's show opens the sponsor panel, an overlay built at the first show and
 * reused after that. When the panel ends, its result is posted to the worker, which calls the
 * game's callback. Draining the workers after each frame's updates keeps the timing of those
 * answers the same from run to run.
 */
#include "adnet/LocalAdNetwork.h"

#include "adnet/AdNetwork.h"
#include "adnet/SponsorPanel.h"
#include "adnet/SponsorVideo.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/UiKit.h"

namespace adnet {

void LocalAdNetwork::describe(engine::Describe<LocalAdNetwork>& d) {
    d.name("LocalAdNetwork");
    // A copied network starts without an overlay and builds its own when it first needs one, so
    // two networks never share a panel.
    d.notCopied("overlay", &LocalAdNetwork::overlay_);
}

LocalAdNetwork& LocalAdNetwork::in(engine::Runtime& runtime) {
    if (auto* found = runtime.findFirst<LocalAdNetwork>()) return *found;
    auto& holder = runtime.activeScene().create("LocalAdNetwork");
    holder.add<SponsorVideo>();
    auto& network = holder.add<LocalAdNetwork>();
    // Without this the next scene load would take the network away, and its ids, counts and
    // pending callbacks with it.
    runtime.markSurvive(holder);
    return network;
}

AdSdk& sdk(engine::Runtime& runtime) { return LocalAdNetwork::in(runtime); }
VideoAdService& videoService(engine::Runtime& runtime) { return LocalAdNetwork::in(runtime); }

void LocalAdNetwork::initialize(const std::string& appId) {
    sdkAppId_ = appId;
    sdkInitialized_ = true;
    engine::log::info("Local ad network: SDK started for app " + appId);
}

RewardedVideo& LocalAdNetwork::rewardedVideo() {
    // The holder made by in() already has a video; adding one covers a network that was put on
    // some other object.
    if (auto* video = get<SponsorVideo>()) return *video;
    return object().add<SponsorVideo>();
}

void LocalAdNetwork::initialize(const std::string& gameId, bool testMode) {
    serviceGameId_ = gameId;
    serviceTestMode_ = testMode;
    serviceInitialized_ = true;
    ++serviceInits_;
}

// Asked afresh at each call: the answer turns false while a panel is running, even after a good
// start.
bool LocalAdNetwork::isReady() const {
    return serviceInitialized_ && runtime().settings().getBool("ads.serviceReady", true) && !panelShowing();
}

PlacementContent LocalAdNetwork::placementContent(const std::string& placementId) {
    return PlacementContent(this, placementId, isReady());
}

void LocalAdNetwork::showPlacement(const std::string&, ShowCallback finished) {
    // The panel may end after the network is gone. The Ref then gives null and the result is
    // dropped, instead of being posted to a dead worker.
    engine::Ref<LocalAdNetwork> self(this);
    auto deliver = [self, finished](ShowResult r) {
        if (auto* n = self.get()) n->worker_.post([finished, r] { finished(r); });
    };
    if (!openPanel("A word from our sponsor", deliver)) {
        // A refused show is also answered through the worker, so the caller's callback never runs
        // inside this call. It is not counted as a show.
        deliver(ShowResult::Failed);
        return;
    }
    ++serviceShows_;
}

// The overlay stays in existence between shows, so its presence alone proves nothing; the panel
// has to be running.
bool LocalAdNetwork::panelShowing() const {
    auto* root = overlay_.get();
    auto* p = root ? root->get<SponsorPanel>() : nullptr;
    return p && p->running();
}

// The match is exact: "Skipped" with a capital gives a warning and counts as finished.
static ShowResult outcomeSetting(const engine::Settings& settings) {
    std::string text = settings.getString("ads.outcome", "finished");
    if (text == "finished") return ShowResult::Finished;
    if (text == "skipped") return ShowResult::Skipped;
    if (text == "failed") return ShowResult::Failed;
    engine::log::warning("Setting ads.outcome \"" + text +
                         "\" is not finished, skipped or failed; using finished");
    return ShowResult::Finished;
}

// When this returns false, onEnd is not called, and the caller has to report the failure itself,
// as showPlacement does.
bool LocalAdNetwork::openPanel(const std::string& title, std::function<void(ShowResult)> onEnd) {
    if (panelShowing()) {
        engine::log::warning("A sponsor video is already on screen");
        return false;
    }
    engine::SceneObject* root = overlay_.get();
    if (!root) root = &buildOverlay();
    // The outcome is settled as the panel opens, so changing the setting during a show affects
    // only the next one.
    root->get<SponsorPanel>()->begin(title, outcomeSetting(runtime().settings()), std::move(onEnd));
    return true;
}

engine::SceneObject& LocalAdNetwork::buildOverlay() {
    using namespace engine;
    Scene& scene = runtime().activeScene();
    SceneObject& root = ui::fill(scene, nullptr, "SponsorAd");
    root.add<Image>().color = Vec4(0.06f, 0.05f, 0.04f, 0.94f);
    auto& title =
        ui::label(scene, &root, "SponsorTitle", ui::top, {0.0f, 220.0f}, {900.0f, 64.0f}, "", 44.0f);

    auto& barBack = ui::panel(scene, &root, "SponsorProgressBack", ui::top, {0.0f, 420.0f}, {800.0f, 24.0f},
                              Vec4(0.25f, 0.22f, 0.2f, 1.0f));
    auto& bar = ui::fill(scene, &barBack.object(), "SponsorProgress").add<Image>();
    bar.color = Vec4(0.95f, 0.62f, 0.15f, 1.0f);
    bar.fillAmount = 0.0f;

    // under the bar, where nothing of the screen behind (a corner's coins or buttons) shows
    auto& skip = ui::panel(scene, &root, "SkipAd", ui::top, {0.0f, 490.0f}, {180.0f, 60.0f},
                           Vec4(0.2f, 0.2f, 0.2f, 0.9f));
    auto& skipButton = skip.object().add<Button>();
    ui::fill(scene, &skip.object(), "SkipAdLabel").add<TextLabel>().text = "Skip";

    auto& panel = root.add<SponsorPanel>();
    panel.title = &title;
    panel.progress = &bar;
    panel.skipButton = &skipButton;
    skipButton.onClick.bind(panel, &SponsorPanel::Skip);

    // Built inactive, so that building it alone puts nothing on the screen.
    root.setActive(false);
    runtime().markSurvive(root);
    overlay_ = &root;
    return root;
}

// Blocks the calling thread until the callbacks have run, so a slow callback lengthens the frame.
void LocalAdNetwork::drainWorkers() {
    worker_.drain();
    if (auto* video = get<SponsorVideo>()) video->drain();
    // A video's end is raised on the video's worker and may post service work, so once more
    worker_.drain();
}

}  // namespace adnet
