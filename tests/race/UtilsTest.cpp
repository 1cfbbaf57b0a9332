/*
 * Checks the text of race times, where minutes run on past 60 because there is no hours field.
 */
#include <gtest/gtest.h>

#include "race/Utils.h"

namespace race_core_tests {

TEST(FormatTime, WritesUnpaddedMinutesThenTwoDigitSecondsAndHundredths) {
    struct Case {
        float time;
        const char* text;
    };
    // 59.999 stays 0:59:99 and is not rounded up to 1:00:00.
    const Case cases[] = {{0.0f, "0:00:00"},      {0.07f, "0:00:07"},   {61.05f, "1:01:05"},
                          {75.5f, "1:15:50"},     {59.999f, "0:59:99"}, {3600.0f, "60:00:00"},
                          {6000.25f, "100:00:25"}};
    for (const Case& c : cases) EXPECT_EQ(race::Utils::formatTime(c.time), c.text) << c.time;
}

}  // namespace race_core_tests
