#include "adnet/LocalAdNetwork.h"

#include "adnet/AdNetwork.h"
#include "adnet/SponsorPanel.h"
#include "adnet/SponsorVideo.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace adnet {

const engine::ComponentType& LocalAdNetwork::componentType() {
    static const auto type = engine::makeType<LocalAdNetwork>("LocalAdNetwork");
    return type;
}

LocalAdNetwork& LocalAdNetwork::in(engine::Runtime& runtime) {
    if (auto* found = runtime.findFirst<LocalAdNetwork>()) return *found;
    auto& holder = runtime.activeScene().create("LocalAdNetwork");
    holder.add<SponsorVideo>();
    auto& network = holder.add<LocalAdNetwork>();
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
    if (auto* video = get<SponsorVideo>()) return *video;
    return object().add<SponsorVideo>();
}

void LocalAdNetwork::initialize(const std::string& gameId, bool testMode) {
    serviceGameId_ = gameId;
    serviceTestMode_ = testMode;
    serviceInitialized_ = true;
    ++serviceInits_;
}

bool LocalAdNetwork::isReady() const {
    return serviceInitialized_ && runtime().settings().getBool("ads.serviceReady", true) && !panelShowing();
}

PlacementContent LocalAdNetwork::placementContent(const std::string& placementId) {
    return PlacementContent(this, placementId, isReady());
}

void LocalAdNetwork::showPlacement(const std::string&, ShowCallback finished) {
    engine::Ref<LocalAdNetwork> self(this);
    auto deliver = [self, finished](ShowResult r) {
        if (auto* n = self.get()) n->worker_.post([finished, r] { finished(r); });
    };
    if (!openPanel("A word from our sponsor", deliver)) {
        deliver(ShowResult::Failed);
        return;
    }
    ++serviceShows_;
}

bool LocalAdNetwork::panelShowing() const {
    auto* root = overlay_.get();
    auto* p = root ? root->get<SponsorPanel>() : nullptr;
    return p && p->running();
}

static ShowResult outcomeSetting(const engine::Settings& settings) {
    std::string text = settings.getString("ads.outcome", "finished");
    if (text == "finished") return ShowResult::Finished;
    if (text == "skipped") return ShowResult::Skipped;
    if (text == "failed") return ShowResult::Failed;
    engine::log::warning("Setting ads.outcome \"" + text +
                         "\" is not finished, skipped or failed; using finished");
    return ShowResult::Finished;
}

bool LocalAdNetwork::openPanel(const std::string& title, std::function<void(ShowResult)> onEnd) {
    if (panelShowing()) {
        engine::log::warning("A sponsor video is already on screen");
        return false;
    }
    engine::SceneObject* root = overlay_.get();
    if (!root) root = &buildOverlay();
    root->get<SponsorPanel>()->begin(title, outcomeSetting(runtime().settings()), std::move(onEnd));
    return true;
}

engine::SceneObject& LocalAdNetwork::buildOverlay() {
    using namespace engine;
    Scene& scene = runtime().activeScene();
    SceneObject& root = scene.create("SponsorAd");
    auto& area = root.add<UiRect>();
    area.anchorMin = Vec2(0.0f);
    area.anchorMax = Vec2(1.0f);
    area.size = Vec2(0.0f);
    root.add<Image>().color = Vec4(0.06f, 0.05f, 0.04f, 0.94f);

    SceneObject& titleObject = scene.create("SponsorTitle", &root);
    auto& titleRect = titleObject.add<UiRect>();
    titleRect.anchorMin = titleRect.anchorMax = Vec2(0.5f, 0.35f);
    titleRect.size = Vec2(900.0f, 64.0f);
    auto& titleText = titleObject.add<TextLabel>();
    titleText.fontSize = 44.0f;

    SceneObject& barBack = scene.create("SponsorProgressBack", &root);
    auto& backRect = barBack.add<UiRect>();
    backRect.anchorMin = backRect.anchorMax = Vec2(0.5f, 0.6f);
    backRect.size = Vec2(800.0f, 24.0f);
    barBack.add<Image>().color = Vec4(0.25f, 0.22f, 0.2f, 1.0f);
    SceneObject& bar = scene.create("SponsorProgress", &barBack);
    auto& barRect = bar.add<UiRect>();
    barRect.anchorMin = Vec2(0.0f);
    barRect.anchorMax = Vec2(1.0f);
    barRect.size = Vec2(0.0f);
    auto& barImage = bar.add<Image>();
    barImage.color = Vec4(0.95f, 0.62f, 0.15f, 1.0f);
    barImage.fillAmount = 0.0f;

    SceneObject& skip = scene.create("SkipAd", &root);
    auto& skipRect = skip.add<UiRect>();
    skipRect.anchorMin = skipRect.anchorMax = skipRect.pivot = Vec2(1.0f, 0.0f);
    skipRect.position = Vec2(-32.0f, 32.0f);
    skipRect.size = Vec2(180.0f, 60.0f);
    skip.add<Image>().color = Vec4(0.2f, 0.2f, 0.2f, 0.9f);
    auto& skipButton = skip.add<Button>();
    SceneObject& skipLabel = scene.create("SkipAdLabel", &skip);
    auto& skipLabelRect = skipLabel.add<UiRect>();
    skipLabelRect.anchorMin = Vec2(0.0f);
    skipLabelRect.anchorMax = Vec2(1.0f);
    skipLabelRect.size = Vec2(0.0f);
    skipLabel.add<TextLabel>().text = "Skip";

    auto& panel = root.add<SponsorPanel>();
    panel.title = &titleText;
    panel.progress = &barImage;
    panel.skipButton = &skipButton;
    skipButton.onClick.bind(panel, &SponsorPanel::Skip);

    root.setActive(false);
    runtime().markSurvive(root);
    overlay_ = &root;
    return root;
}

void LocalAdNetwork::drainWorkers() {
    worker_.drain();
    if (auto* video = get<SponsorVideo>()) video->drain();
    // A video's end is raised on the video's worker and may post service work, so once more
    worker_.drain();
}

}  // namespace adnet
