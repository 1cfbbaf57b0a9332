/*
 * Keeps one list of the cross-scene values, which serves both the registry passed in and the
 * reset.
 */
#include "state/CrossScene.h"

#include "engine/Registry.h"

namespace state {

void registerComponents(engine::Registry& r) {
    r.shared("Menu.LapsCheck", &Menu::LapsCheck);
    r.shared("Menu.vehicleCounter", &Menu::vehicleCounter);
    r.shared("Menu.levelcounter", &Menu::levelcounter);
    r.shared("Menu.Fromgameplay", &Menu::Fromgameplay);
    r.shared("Menu.videonotshown", &Menu::videonotshown);
    r.shared("GamePlay.RaceFinished", &GamePlay::RaceFinished);
    r.shared("GamePlay.countStart", &GamePlay::countStart);
    r.shared("LapCounter.finishcounter", &LapCounter::finishcounter);
    r.shared("NosBoost.NosValue", &NosBoost::NosValue);
    r.shared("VehiclesSelection.Counter", &VehiclesSelection::Counter);
    r.shared("FinishLine.lapscounter", &FinishLine::lapscounter);
    r.shared("Race.seed", &Race::seed);
}

// The temporary registry is given the addresses of the statics, so resetting through it changes
// the real values. A static left out of the list above would keep its value through a reset.
void resetStatics() {
    engine::Registry values;
    registerComponents(values);
    values.resetShared();
}

}  // namespace state
