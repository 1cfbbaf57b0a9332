#pragma once

#include <string>

namespace race::Utils {

// m:ss:hh with minutes unpadded and of any length: 75.5 gives 1:15:50.
std::string formatTime(float time);

}  // namespace race::Utils
