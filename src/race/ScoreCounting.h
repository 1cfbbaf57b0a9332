#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class TextLabel;
}

namespace race {

// Counts the coin balance up on the results panel after a paid finish, in two timed phases
// of `speed` seconds each, with the race controller's counting sound on meanwhile.
class ScoreCounting : public engine::ComponentOf<ScoreCounting> {
public:
    static void describe(engine::Describe<ScoreCounting>& d);

    float speed = 1.0f;
    int coinsReward = 0;
    int coinstotal = 0;
    engine::Ref<engine::TextLabel> TotalCoins;
    int getvalue = 0;

    void CounteButton(int Scoretocount);
    void CounteButtontotal(int Scoretocount);
    engine::Routine countto(int Target);
    engine::Routine counttototal(int Target);

    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine countUp(int ScoreCounting::*figure, int Target, void (ScoreCounting::*done)(int));
    void rewardCounted(int Target);
    void totalCounted(int Target);
    void setCountingSound(bool on);
    bool reportedSound_ = false;  // said once per race, not at each switch
    // the figure at `fraction` of the way from `start` to `target`, truncated toward zero
    static int between(int start, int target, float fraction);
};

}  // namespace race
