#include "state/CrossScene.h"

#include "engine/Statics.h"

namespace state {

void registerStatics(engine::Statics& s) {
    s.add("Menu.LapsCheck", [] { return Menu::LapsCheck; });
    s.add("Menu.vehicleCounter", [] { return Menu::vehicleCounter; });
    s.add("Menu.levelcounter", [] { return Menu::levelcounter; });
    s.add("Menu.Fromgameplay", [] { return Menu::Fromgameplay; });
    s.add("Menu.videonotshown", [] { return Menu::videonotshown; });
    s.add("GamePlay.RaceFinished", [] { return GamePlay::RaceFinished; });
    s.add("GamePlay.countStart", [] { return GamePlay::countStart; });
    s.add("LapCounter.finishcounter", [] { return LapCounter::finishcounter; });
    s.add("NosBoost.NosValue", [] { return NosBoost::NosValue; });
    s.add("VehiclesSelection.Counter", [] { return VehiclesSelection::Counter; });
    s.add("FinishLine.lapscounter", [] { return FinishLine::lapscounter; });
    s.add("Race.seed", [] { return Race::seed; });
}

void resetStatics() {
    Menu::LapsCheck = 0;
    Menu::vehicleCounter = 0;
    Menu::levelcounter = 0;
    Menu::Fromgameplay = 0;
    Menu::videonotshown = 0;
    GamePlay::RaceFinished = false;
    GamePlay::countStart = 0.0f;
    LapCounter::finishcounter = 0;
    NosBoost::NosValue = 0.0f;
    Race::seed = 0;
    VehiclesSelection::Counter = 0;
    FinishLine::lapscounter = 0;
}

}  // namespace state
