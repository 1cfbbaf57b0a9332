#include "race/Utils.h"

#include <cstdio>

namespace race::Utils {

std::string formatTime(float time) {
    int s = static_cast<int>(time);
    // hundredths from the single-precision product, truncated
    float scaled = time * 100.0f;
    int hundredths = static_cast<int>(scaled) % 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", s / 60, s % 60, hundredths);
    return buf;
}

}  // namespace race::Utils
