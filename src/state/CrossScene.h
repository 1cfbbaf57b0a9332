#pragma once

namespace engine {
class Registry;
}

// Values the game keeps from scene to scene for the run of the app, on their owning
// classes; the components of the same names derive from these.
namespace state {

struct Menu {
    static inline int LapsCheck = 0;
    static inline int vehicleCounter = 0;
    static inline int levelcounter = 0;
    static inline int Fromgameplay = 0;
    static inline int videonotshown = 0;
};

struct GamePlay {
    static inline bool RaceFinished = false;
    static inline float countStart = 0.0f;
};

struct LapCounter {
    static inline int finishcounter = 0;
};

struct NosBoost {
    static inline float NosValue = 0.0f;
};

struct VehiclesSelection {
    static inline int Counter = 0;
};

struct FinishLine {
    static inline int lapscounter = 0;
};

// The computer drivers' dice: a race with a given seed replays exactly; 0 draws a new
// seed for every race.
struct Race {
    static inline int seed = 0;
};

// Describes every value above once, as "Class.member", for the script runner's dump and for
// resetStatics. Each starts at zero.
void registerComponents(engine::Registry& registry);
// Back to the values of a fresh start of the app (tests start every case from here).
void resetStatics();

}  // namespace state
