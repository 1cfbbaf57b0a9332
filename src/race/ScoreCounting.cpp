#include "race/ScoreCounting.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/GamePlay.h"
#include "state/Keys.h"

namespace race {

void ScoreCounting::describe(engine::Describe<ScoreCounting>& d) {
    d.name("ScoreCounting");
    d.link("TotalCoins", &ScoreCounting::TotalCoins);
}

void ScoreCounting::onStart() {
    coinsReward = 0;
    coinstotal = 0;
}

void ScoreCounting::onUpdate() {
    if (TotalCoins) TotalCoins->text = std::to_string(coinstotal);
}

void ScoreCounting::setCountingSound(bool on) {
    GamePlay* controller = runtime().findFirst<GamePlay>();
    if (controller && controller->coinscountingsound) {
        controller->coinscountingsound->setActive(on);
    } else if (!reportedSound_) {
        reportedSound_ = true;
        engine::log::error("ScoreCounting: no coinscountingsound object on the race controller");
    }
}

void ScoreCounting::CounteButton(int Scoretocount) {
    getvalue = Scoretocount;
    startRoutine(countto(Scoretocount));
    setCountingSound(true);
}

void ScoreCounting::CounteButtontotal(int Scoretocount) { startRoutine(counttototal(Scoretocount)); }

// Worked out in double precision and held between the two ends, so a large balance never
// shows above its target nor overflows on the way.
int ScoreCounting::between(int start, int target, float fraction) {
    double f = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
    double v = static_cast<double>(start) + (static_cast<double>(target) - static_cast<double>(start)) * f;
    v = std::clamp(std::trunc(v), static_cast<double>(std::min(start, target)),
                   static_cast<double>(std::max(start, target)));
    return static_cast<int>(v);
}

// Both phases count a figure up the same way: a linear blend over `speed` seconds of
// scaled time, then the target exactly, then the phase's own ending.
engine::Routine ScoreCounting::countUp(int ScoreCounting::*figure, int Target,
                                       void (ScoreCounting::*done)(int)) {
    int start = this->*figure;
    float elapsed = 0.0f;
    while (elapsed < speed) {
        this->*figure = between(start, Target, elapsed / speed);
        co_await engine::nextFrame();
        elapsed += runtime().time().delta;
    }
    this->*figure = Target;
    (this->*done)(Target);
}

engine::Routine ScoreCounting::countto(int Target) {
    return countUp(&ScoreCounting::coinsReward, Target, &ScoreCounting::rewardCounted);
}

engine::Routine ScoreCounting::counttototal(int Target) {
    return countUp(&ScoreCounting::coinstotal, Target, &ScoreCounting::totalCounted);
}

void ScoreCounting::rewardCounted(int Target) {
    if (Target == getvalue) CounteButtontotal(runtime().prefs().getInt(state::keys::Coins));
}

void ScoreCounting::totalCounted(int Target) {
    if (Target == runtime().prefs().getInt(state::keys::Coins)) {
        setCountingSound(false);
        runtime().audio().volume = 0.0f;
    }
}

}  // namespace race
