/*
 * Fills the results labels from the race state by polling it on each update. Finish times are
 * stamped as board rows fill, and this goes on after the player's own result is in. The headline,
 * reward and balance are written once, when the race is finished and the player's truck has a row.
 */
#include "scenes/ResultsPanel.h"

#include <cmath>
#include <cstdio>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Tags.h"

namespace scenes {

void ResultsPanel::describe(engine::Describe<ResultsPanel>& d) {
    d.name("ResultsPanel");
    d.link("headline", &ResultsPanel::headline);
    d.link("reward", &ResultsPanel::reward);
    d.link("balance", &ResultsPanel::balance);
    d.link("counter", &ResultsPanel::counter);
    d.links("times", &ResultsPanel::times);
    d.links("livePlaces", &ResultsPanel::livePlaces);
}

std::string ResultsPanel::hundredths(float seconds) {
    // Rounding comes before the split so that a carry reaches the minutes: 59.996 s becomes 6000
    // hundredths and reads "1:00.00", not "0:60.00". Negative times read as zero.
    long cs = std::lround(std::max(0.0f, seconds) * 100.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%02ld", cs / 6000, cs / 100 % 60, cs % 100);
    return buf;
}

std::string ResultsPanel::ordinal(int place) {
    const char* suffix = "th";
    // Numbers ending in 11 to 13 keep "th": 112 gives "112th", while 22 gives "22nd".
    if (place % 100 < 11 || place % 100 > 13) {
        if (place % 10 == 1)
            suffix = "st";
        else if (place % 10 == 2)
            suffix = "nd";
        else if (place % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

void ResultsPanel::onStart() {
    rows_ = -1;
    told_ = false;
    for (auto& t : times)
        if (t) t->text = "";
}

void ResultsPanel::onUpdate() {
    auto* game = runtime().findFirst<race::GamePlay>();
    if (!game) return;
    // a new row of the board: the clock now is that finisher's time
    for (; rows_ < state::LapCounter::finishcounter; ++rows_) {
        // With rows_ at -1 and the counter at 0, row 0 is stamped. Rows that fill between two
        // updates share one time, and rows without a label are still counted.
        std::size_t row = static_cast<std::size_t>(rows_ + 1);
        if (row < times.size() && times[row]) times[row]->text = hundredths(game->timer);
    }
    if (told_ || !state::GamePlay::RaceFinished) return;
    engine::SceneObject* player = runtime().findWithTag(state::tags::player);
    auto* car = player ? player->get<race::CarHandler>() : nullptr;
    // Leaves told_ false, so the next update tries again until the player has a row.
    if (!car || car->finishRow < 0) return;
    told_ = true;
    for (auto& shown : livePlaces)
        if (shown) shown->setActive(false);
    const int row = car->finishRow;
    // Rows count from 0, so row 2 is third and still paid; row 3 reads "4th place" with "+0".
    const bool paid = row < 3;
    if (headline)
        headline->text = row == 0 ? "You win!"
                         : paid   ? ordinal(row + 1) + " place: on the podium"
                                  : ordinal(row + 1) + " place";
    if (reward) reward->text = "+" + std::to_string(paid ? game->rewardCoins : 0);
    // a paid finish counts the balance up on the counter; otherwise it is shown as it is
    const bool counted = paid && game->rewardCoins > 0;
    if (counter) counter->object().setActive(counted);
    if (balance) {
        balance->object().setActive(!counted);
        balance->text = std::to_string(runtime().prefs().getInt(state::keys::Coins));
    }
}

}  // namespace scenes
