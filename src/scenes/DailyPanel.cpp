/*
 * Builds the daily prize screen and wires its parts together, leaving what happens afterwards to
 * the frontend components. DailyRewards holds the prize amounts, while DailyRewardsInterface gets
 * links to the tile template, the tile group, the claim button and the texts, and its methods
 * answer the Claim and OK buttons.
 */
#include "scenes/DailyPanel.h"

#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace colour = ui::colour;

void buildDailyPanel(engine::Scene& s, engine::SceneObject& screen, engine::SceneObject& back) {
    screen.setActive(false);
    // Created without a parent, unlike the rest, so it stands outside the screen that has just
    // been made inactive.
    auto& clock = s.create("DailyRewards");
    clock.add<frontend::DailyRewards>().rewards = {100, 150, 200, 300, 400, 600, 1000};

    ui::label(s, &screen, "Title", ui::top, {0, 30}, {800, 60}, "DAILY PRIZE", 44);
    auto& panelObject = s.create("DailyRewardsInterface", &screen);
    auto& panel = panelObject.add<frontend::DailyRewardsInterface>();

    // a tile: copied once per day into the group
    auto& tile =
        ui::panel(s, &screen, "DayTile", ui::topLeft, {0, 0}, {150, 170}, {0.2f, 0.22f, 0.28f, 0.95f});
    // This tile is only the source of the copies, so it is marked as a template.
    tile.object().markTemplate();
    auto& tileUi = tile.object().add<frontend::DailyRewardUI>();
    tileUi.imgBackground = &tile;
    tileUi.txtDay = &ui::label(s, &tile.object(), "txtDay", ui::top, {0, 15}, {140, 40}, "Day", 28);
    tileUi.txtReward =
        &ui::label(s, &tile.object(), "txtReward", ui::bottom, {0, -30}, {140, 50}, "0", 34, colour::gold);
    tileUi.availableColor = {0.2f, 0.65f, 0.3f, 1};
    tileUi.claimedColor = {0.35f, 0.35f, 0.35f, 0.9f};
    panel.dailyRewardTemplate = &tile.object();

    // tiles are laid out left to right by their index in the group
    auto& group = ui::rect(s, &screen, "dailyRewardsGroup", ui::top, {0, 130}, {7 * 160.0f, 170});
    // Seven prizes at a spacing of 160 fill the group's width of 1120, and tiles 150 wide leave
    // gaps of 10. Changing the number of prizes means changing that width too.
    group.add<ui::RowLayout>().spacing = 160.0f;
    panel.dailyRewardsGroup = &group;

    auto& complete = ui::label(s, &screen, "completepanel", ui::centre, {0, 100}, {800, 50},
                               "Your prize is ready!", 34, colour::gold);
    panel.completepanel = &complete.object();
    auto& claim =
        ui::button(s, &screen, "OnClaimClick", ui::centre, {0, 180}, {300, 76}, "Claim", colour::buttonGreen);
    claim.onClick.bind(panel, &frontend::DailyRewardsInterface::OnClaimClick);
    panel.btnClaim = &claim;
    panel.txtTimeDue = &ui::label(s, &screen, "txtTimeDue", ui::centre, {0, 140}, {900, 50}, "", 30);

    auto& prize =
        ui::panel(s, &screen, "panelReward", ui::centre, {0, 0}, {560, 240}, colour::dialog).object();
    // Separate from the tile's txtReward: this one belongs to the panel and sits inside the prize
    // dialog.
    panel.txtReward =
        &ui::label(s, &prize, "txtReward", ui::centre, {0, -30}, {540, 60}, "", 34, colour::gold);
    ui::button(s, &prize, "OnCloseRewardsClick", ui::bottom, {0, -25}, {200, 60}, "OK")
        .onClick.bind(panel, &frontend::DailyRewardsInterface::OnCloseRewardsClick);
    // The dialog starts closed; its text and OK button are its children.
    prize.setActive(false);
    panel.panelReward = &prize;

    auto& backButton = ui::button(s, &screen, "BackButton", ui::bottomLeft, {40, -30}, {200, 70}, "Back",
                                  colour::buttonGrey);
    ui::navigate(backButton, screen, back);
    backButton.cancel = true;
}

}  // namespace scenes
