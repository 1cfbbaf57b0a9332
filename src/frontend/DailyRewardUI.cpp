/*
 * Copies a daily-reward tile's day, reward and state into its linked labels and background,
 * skipping links that are unset.
 */
#include "frontend/DailyRewardUI.h"

#include <string>

namespace frontend {

void DailyRewardUI::describe(engine::Describe<DailyRewardUI>& d) {
    d.name("DailyRewardUI");
    d.link("txtDay", &DailyRewardUI::txtDay);
    d.link("txtReward", &DailyRewardUI::txtReward);
    d.link("imgBackground", &DailyRewardUI::imgBackground);
    d.op("Refresh", &DailyRewardUI::Refresh);
}

void DailyRewardUI::Refresh() {
    if (auto* label = txtDay.get()) label->text = "Day " + std::to_string(day);
    if (auto* label = txtReward.get()) label->text = std::to_string(reward);
    if (auto* image = imgBackground.get()) {
        if (isAvailable) image->color = availableColor;
        // Tested after isAvailable so that claimed wins when both are set; with neither, the
        // colour stays as it was.
        if (isClaimed) image->color = claimedColor;
    }
}

}  // namespace frontend
