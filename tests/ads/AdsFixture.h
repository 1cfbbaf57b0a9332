#pragma once

#include <string>

#include "adnet/LocalAdNetwork.h"
#include "adnet/SponsorPanel.h"
#include "adnet/SponsorVideo.h"
#include "ads/AdsCallerManager.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace ads_testing {

// A menu scene whose "AdsCallerManager" object carries the ad manager and a button of its
// own, and an empty race scene to travel to.
class AdsTest : public testing_support::RuntimeTest {
protected:
    AdsTest() {
        state::resetStatics();
        auto& s = runtime.settings();
        s.set("ads.testMode", "true");
        s.set("ads.testDeviceId", "0123456789ABCDEF0123456789ABCDEF");
        s.set("ads.android.testSdkAppId", "test-android-app");
        s.set("ads.android.testRewardedAdUnitId", "test-android-unit");
        s.set("ads.android.sdkAppId", "live-android-app");
        s.set("ads.android.rewardedAdUnitId", "live-android-unit");
        s.set("ads.android.videoServiceGameId", "game-android");
        s.set("ads.ios.testSdkAppId", "test-ios-app");
        s.set("ads.ios.testRewardedAdUnitId", "test-ios-unit");
        s.set("ads.ios.sdkAppId", "live-ios-app");
        s.set("ads.ios.rewardedAdUnitId", "live-ios-unit");
        s.set("ads.ios.videoServiceGameId", "game-ios");
        menu = addScene("Menu", [](engine::Scene& scene) {
            auto& o = scene.create("AdsCallerManager");
            o.add<engine::Button>();
            o.add<ads::AdsCallerManager>();
        });
        race = addScene("Level1", [](engine::Scene&) {});
    }

    // Loads the menu and runs the first frame, in which the manager starts.
    ads::AdsCallerManager& startMenu() {
        load(menu);
        frames(1);
        settle();
        return *ads::AdsCallerManager::Instance(runtime);
    }
    adnet::LocalAdNetwork& network() { return adnet::LocalAdNetwork::in(runtime); }
    adnet::SponsorVideo& video() { return *network().get<adnet::SponsorVideo>(); }
    // Lets the network's threads deliver everything, then one frame handles it.
    void settle() {
        network().drainWorkers();
        frames(1);
    }
    // Plays the sponsor panel to its end and lets the outcome arrive.
    void watchToEnd() {
        seconds(5.2f);
        settle();
    }
    // Frames until the panel closes, in the frame that closes it; no frame runs after it.
    void playUntilThePanelCloses() {
        for (int i = 0; i < 1000 && panelShowing(); ++i) runtime.frame(testing_support::kFrame);
        ASSERT_FALSE(panelShowing());
    }
    int coins() { return runtime.prefs().getInt(state::keys::Coins); }
    int watched() { return runtime.prefs().getInt(state::keys::RewardWacthed); }
    bool panelShowing() { return network().panelShowing(); }

    int menu = 0;
    int race = 0;
};

}  // namespace ads_testing
