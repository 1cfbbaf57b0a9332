/*
 * Declares a reward tile whose plain fields are filled in first and then shown by Refresh.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Ui.h"

namespace frontend {

// One day's tile on the daily-reward panel.
class DailyRewardUI : public engine::ComponentOf<DailyRewardUI> {
public:
    static void describe(engine::Describe<DailyRewardUI>& d);

    engine::Ref<engine::TextLabel> txtDay;
    engine::Ref<engine::TextLabel> txtReward;
    engine::Ref<engine::Image> imgBackground;
    int day = 0;
    int reward = 0;
    bool isClaimed = false;
    bool isAvailable = false;
    engine::Vec4 availableColor{1.0f};
    engine::Vec4 claimedColor{1.0f};

    // Call after changing the fields above; setting them alone leaves the labels and colour as
    // they were.
    void Refresh();
};

}  // namespace frontend
