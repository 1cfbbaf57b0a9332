#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

namespace engine {
class SceneObject;
}

namespace frontend {

// The daily-reward panel: a tile per day, the claim button while a prize is due and the
// countdown to the next one otherwise; a claimed prize goes into the coin balance.
class DailyRewardsInterface : public engine::ComponentOf<DailyRewardsInterface> {
public:
    static void describe(engine::Describe<DailyRewardsInterface>& d);

    engine::Ref<engine::SceneObject> completepanel;
    engine::Ref<engine::SceneObject> dailyRewardTemplate;
    engine::Ref<engine::SceneObject> panelReward;
    engine::Ref<engine::TextLabel> txtReward;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::TextLabel> txtTimeDue;
    engine::Ref<engine::SceneObject> dailyRewardsGroup;

    void OnClaimClick();
    void OnCloseRewardsClick();
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    void OnClaimPrize(int day);
    void OnPrizeAlreadyClaimed(int day);

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void UpdateUI();
};

}  // namespace frontend
