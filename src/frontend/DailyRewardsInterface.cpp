/*
 * Draws the daily prize panel and passes its button presses to the one DailyRewards clock, which
 * holds the times, the due day and the last claimed day. Each handler that changes the clock
 * finishes with UpdateUI, which rebuilds the tiles from that state. The coins are not paid in the
 * click handler but in OnClaimPrize, a listener bound to the clock's onClaimPrize event. Between
 * claims, onUpdate keeps the countdown text current and asks for a new check when it runs out.
 */
#include "frontend/DailyRewardsInterface.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "state/Coins.h"

namespace frontend {

using namespace std::chrono;

void DailyRewardsInterface::describe(engine::Describe<DailyRewardsInterface>& d) {
    d.name("DailyRewardsInterface");
    d.link("completepanel", &DailyRewardsInterface::completepanel);
    d.link("dailyRewardTemplate", &DailyRewardsInterface::dailyRewardTemplate);
    d.link("panelReward", &DailyRewardsInterface::panelReward);
    d.link("txtReward", &DailyRewardsInterface::txtReward);
    d.link("btnClaim", &DailyRewardsInterface::btnClaim);
    d.link("txtTimeDue", &DailyRewardsInterface::txtTimeDue);
    d.link("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup);
    d.op("OnClaimClick", &DailyRewardsInterface::OnClaimClick);
    d.op("OnCloseRewardsClick", &DailyRewardsInterface::OnCloseRewardsClick);
    d.op("OnResetClick", &DailyRewardsInterface::OnResetClick);
    d.op("OnAdvanceDayClick", &DailyRewardsInterface::OnAdvanceDayClick);
    d.op("OnAdvanceHourClick", &DailyRewardsInterface::OnAdvanceHourClick);
}

// CheckRewards comes before UpdateUI because the tiles are drawn from the clock's availableReward
// and lastReward.
void DailyRewardsInterface::onStart() {
    DailyRewards& rewards = DailyRewards::instance(runtime());
    rewards.CheckRewards();
    rewards.onClaimPrize.bind(*this, &DailyRewardsInterface::OnClaimPrize);
    rewards.onPrizeAlreadyClaimed.bind(*this, &DailyRewardsInterface::OnPrizeAlreadyClaimed);
    UpdateUI();
}

// The clock outlives the scene, so the panel takes its listeners off here. It uses existing(),
// because instance() could create a new clock during teardown.
void DailyRewardsInterface::onDestroy() {
    if (DailyRewards* rewards = DailyRewards::existing()) {
        rewards->onClaimPrize.unbind(*this);
        rewards->onPrizeAlreadyClaimed.unbind(*this);
    }
}

// Throws away the old tiles and builds one per entry of the prize list, so it can be called after
// any change of the clock.
void DailyRewardsInterface::UpdateUI() {
    DailyRewards& rewards = DailyRewards::instance(runtime());
    engine::SceneObject* group = dailyRewardsGroup.get();
    if (group) {
        // The children are collected first, so that the loop destroying them does not walk the
        // group's own list.
        std::vector<engine::SceneObject*> old;
        for (const auto& child : group->children()) old.push_back(child.get());
        for (engine::SceneObject* child : old) runtime().destroy(*child);
    }

    bool due = false;
    engine::SceneObject* tileTemplate = dailyRewardTemplate.get();
    const int cycle = static_cast<int>(rewards.rewards.size());
    // Days count from 1. With seven prizes, lastReward 2 and availableReward 3, tiles 1 and 2 are
    // claimed, tile 3 is available and the rest are neither. Without a template no tile is made
    // and due stays false.
    for (int d = 1; tileTemplate && d <= cycle; ++d) {
        engine::SceneObject& copy = runtime().copyOf(*tileTemplate);
        copy.setParent(group);
        copy.local.scale = engine::Vec3(1.0f, 1.0f, 0.0f);
        auto* tile = copy.get<DailyRewardUI>();
        if (!tile) {
            engine::log::error("Daily reward tile template \"" + tileTemplate->name +
                               "\" has no DailyRewardUI");
            runtime().destroy(copy);
            break;
        }
        tile->day = d;
        tile->reward = rewards.prizeOf(d);
        tile->isAvailable = d == rewards.availableReward;
        tile->isClaimed = d <= rewards.lastReward;
        tile->Refresh();
        due = due || tile->isAvailable;
    }

    // The claim button and the countdown label are never wanted together. Hiding the label also
    // stops the countdown, since onUpdate returns early while it is inactive.
    if (auto* button = btnClaim.get()) button->object().setActive(due);
    if (auto* panel = completepanel.get()) panel->setActive(due);
    if (auto* label = txtTimeDue.get()) label->object().setActive(!due);
}

void DailyRewardsInterface::onUpdate() {
    engine::TextLabel* label = txtTimeDue.get();
    if (!label || !label->isActiveAndEnabled()) return;
    DailyRewards& rewards = DailyRewards::instance(runtime());
    rewards.followDevice();
    // Both times are UTC, so the local offset plays no part. A claim at 10:00 seen at 15:30 the
    // same day gives -5:30 + 24:00 = 18:30 left.
    Ticks remaining = (rewards.lastRewardTime.utc - rewards.timer.utc) + hours(24);
    if (remaining <= Ticks::zero()) {
        rewards.CheckRewards();
        UpdateUI();
        return;
    }
    // Hours within the day only: the whole days of a clock set back are not shown.
    auto h = duration_cast<hours>(remaining).count() % 24;
    // The casts drop fractions and remaining is above zero here, so minutes and seconds stay
    // within 0 to 59: 5405.9 seconds reads 01:30:05, eight characters that fit the buffer.
    auto m = duration_cast<minutes>(remaining).count() % 60;
    auto s = duration_cast<seconds>(remaining).count() % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m),
                  static_cast<int>(s));
    label->text = std::string("Return in ") + text + " to claim your reward";
}

void DailyRewardsInterface::OnClaimClick() {
    DailyRewards& rewards = DailyRewards::instance(runtime());
    rewards.ClaimPrize(rewards.availableReward);
    UpdateUI();
}

// Pays the prize into the coin balance even if the panel or label is not linked. A day beyond the
// prize list adds 0.
void DailyRewardsInterface::OnClaimPrize(int day) {
    int prize = DailyRewards::instance(runtime()).prizeOf(day);
    if (auto* panel = panelReward.get()) panel->setActive(true);
    if (auto* label = txtReward.get()) label->text = "You got " + std::to_string(prize) + " coins!";
    state::addCoins(runtime().prefs(), prize);
}

void DailyRewardsInterface::OnPrizeAlreadyClaimed(int) {}

void DailyRewardsInterface::OnCloseRewardsClick() {
    if (auto* panel = panelReward.get()) panel->setActive(false);
}

// The last claim time goes back to the minimum before CheckRewards runs, so the check and the
// redraw both work from the cleared state.
void DailyRewardsInterface::OnResetClick() {
    DailyRewards& rewards = DailyRewards::instance(runtime());
    rewards.Reset();
    rewards.lastRewardTime = LocalDateTime::min();
    rewards.CheckRewards();
    UpdateUI();
}

// Moves the clock's own time, not the last claim time, and checks again before the tiles are
// redrawn.
void DailyRewardsInterface::OnAdvanceDayClick() {
    DailyRewards& rewards = DailyRewards::instance(runtime());
    rewards.timer.utc += hours(24);
    rewards.CheckRewards();
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    DailyRewards& rewards = DailyRewards::instance(runtime());
    rewards.timer.utc += hours(1);
    rewards.CheckRewards();
    UpdateUI();
}

}  // namespace frontend
