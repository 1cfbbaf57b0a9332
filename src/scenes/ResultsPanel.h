#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class TextLabel;
}

namespace scenes {

// What the results say beyond the finish board: a headline with the player's place, the
// coins this race earned and the balance after it (after a loss too, when nothing is
// counted), and each finisher's time to the hundredth, so that trucks a fraction apart do
// not read as a tie. It records the race clock as each row of the board fills.
class ResultsPanel : public engine::ComponentOf<ResultsPanel> {
public:
    static void describe(engine::Describe<ResultsPanel>& d);

    engine::Ref<engine::TextLabel> headline;
    engine::Ref<engine::TextLabel> reward;
    engine::Ref<engine::TextLabel> balance;  // shown when the coin counter does not run
    engine::Ref<engine::TextLabel> counter;  // the coin counter, which counts up after a paid finish
    engine::Links<engine::TextLabel> times;
    engine::Links<engine::SceneObject> livePlaces;  // hidden once the player's place is final

    void onStart() override;
    void onUpdate() override;

    // m:ss.hh, rounded to the hundredth: 91.256 s reads "1:31.26".
    static std::string hundredths(float seconds);
    // "1st", "2nd", "3rd", "4th", ...
    static std::string ordinal(int place);

private:
    int rows_ = -1;  // board rows filled so far, as the board counts them
    bool told_ = false;
};

}  // namespace scenes
