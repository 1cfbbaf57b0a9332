#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

namespace race {
class RoadPositionSystem;
}

namespace scenes {

// The race screen's readouts of the player's truck: its place as "2/5", its speed as a
// number and a bar. It also keeps the place badges out of the player's way: the player's
// own badge would sit in the middle of the screen, and the rivals' badges stand down while
// a message (countdown, wrong way, last lap) is shown in the centre.
class RaceGauges : public engine::ComponentOf<RaceGauges> {
public:
    static void describe(engine::Describe<RaceGauges>& d);

    engine::Ref<race::RoadPositionSystem> ranking;
    engine::Ref<engine::TextLabel> place;
    engine::Ref<engine::TextLabel> speed;
    engine::Ref<engine::Image> speedBar;
    engine::Links<engine::SceneObject> centreMessages;
    float fullScaleKmh = 160.0f;

    void onAfterUpdate() override;

private:
    bool centreMessageShown() const;
};

}  // namespace scenes
