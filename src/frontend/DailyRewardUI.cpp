#include "frontend/DailyRewardUI.h"

#include <string>

namespace frontend {

const engine::ComponentType& DailyRewardUI::componentType() {
    static const auto type =
        engine::makeType<DailyRewardUI>("DailyRewardUI", {{"Refresh", &DailyRewardUI::Refresh}});
    return type;
}

void DailyRewardUI::Refresh() {
    if (auto* label = txtDay.get()) label->text = "Day " + std::to_string(day);
    if (auto* label = txtReward.get()) label->text = std::to_string(reward);
    if (auto* image = imgBackground.get()) {
        if (isAvailable) image->color = availableColor;
        if (isClaimed) image->color = claimedColor;
    }
}

}  // namespace frontend
