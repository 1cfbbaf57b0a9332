/*
 * Declares the setting keys with the kind of value they take: a flag, free text, a number or one
 * of a fixed set of words. The third member of an entry holds the allowed words and stays empty
 * for the other kinds.
 */
#include "app/GameSettings.h"

namespace app {

std::vector<engine::SettingKey> gameSettingKeys() {
    using Kind = engine::SettingKey::Kind;
    std::vector<engine::SettingKey> keys = {
        {"autoplay", Kind::Flag, {}},
        {"effects", Kind::Flag, {}},
        {"store.url", Kind::Text, {}},
        {"ads.platform", Kind::Choice, {"desktop", "android", "ios"}},
        {"ads.testMode", Kind::Flag, {}},
        {"ads.testDeviceId", Kind::Text, {}},
        {"ads.online", Kind::Flag, {}},
        {"ads.sdkHasVideo", Kind::Flag, {}},
        {"ads.serviceReady", Kind::Flag, {}},
        {"ads.outcome", Kind::Choice, {"finished", "skipped", "failed"}},
        {"ads.sdkRewardAmount", Kind::Number, {}},
        {"ads.desktop.sdkAppId", Kind::Text, {}},
        {"ads.desktop.rewardedAdUnitId", Kind::Text, {}},
    };
    // Two platforms times five names add ten text keys, such as "ads.android.sdkAppId", to the
    // thirteen above.
    for (const char* platform : {"android", "ios"})
        for (const char* id :
             {"testSdkAppId", "testRewardedAdUnitId", "sdkAppId", "rewardedAdUnitId", "videoServiceGameId"})
            keys.push_back({std::string("ads.") + platform + "." + id, Kind::Text, {}});
    return keys;
}

}  // namespace app
