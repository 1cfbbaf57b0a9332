/*
 * Finds the fastest recorded lap, or 0 while none is recorded.
 */
#include "race/Timer.h"

#include <algorithm>

namespace race {

float Timer::getBestTime() {
    if (timeLaps.empty()) return 0.0f;
    std::sort(timeLaps.begin(), timeLaps.end());
    return timeLaps.front();
}

}  // namespace race
