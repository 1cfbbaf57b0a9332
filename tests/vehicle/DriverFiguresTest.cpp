/*
 * Checks the figures that tune the computer drivers, from the JSON file to their effect on the
 * road. Two tests call the loader directly, comparing the shipped file with the defaults of a
 * plain DriverFigures and matching the error text for broken files. The last one skips the loader
 * and writes a figure into a loaded route, then times a truck that follows it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "VehicleFixture.h"
#include "vehicle/AIDriver.h"
#include "vehicle/DriverFigures.h"

using namespace vehicle_tests;

TEST(DriverFigures, TheShippedFileHoldsWhatTheDriversDroveWithBeforeIt) {
    std::string error;
    auto f = vehicle::loadDriverFigures(assetPath("drivers.json"), error);
    ASSERT_TRUE(f) << error;
    const vehicle::DriverFigures built;
    EXPECT_FLOAT_EQ(f->cornering, built.cornering);
    EXPECT_FLOAT_EQ(f->formWorst, built.formWorst);
    EXPECT_FLOAT_EQ(f->formBest, built.formBest);
    // The last name is none of the known settings, so the file and the defaults must also agree on
    // what an unknown setting gives.
    for (const char* setting : {"easy", "normal", "hard", "anything else"}) {
        EXPECT_FLOAT_EQ(f->difficulty(setting).skill, built.difficulty(setting).skill) << setting;
        EXPECT_FLOAT_EQ(f->difficulty(setting).pace, built.difficulty(setting).pace) << setting;
    }
    // The comparisons above would still pass if the file and the defaults were changed alike;
    // these two keep the order of the settings.
    EXPECT_LT(f->easy.skill, f->normal.skill);
    EXPECT_GT(f->hard.skill, f->normal.skill);
}

TEST(DriverFigures, ABadFileNamesItsLineAndField) {
    const std::string good = R"({
  "format": 1,
  "cornering": 5.5,
  "form": {"worst": 0.96, "best": 1.0},
  "difficulty": {
    "easy": {"skill": 0.8, "pace": 0.95},
    "normal": {"skill": 1.0, "pace": 1.0},
    "hard": {"skill": 1.15, "pace": 1.03}
  }
})";
    // Changes the first match in a fresh copy, so each case has its own fault alone. The searched
    // text must occur in the good file, or replace throws std::out_of_range.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string t = good;
        return t.replace(t.find(what), what.size(), with);
    };
    // Each expected error starts right after the path, hence the leading colon. The last text is
    // cut off after 13 characters, so its error is at column 14.
    struct Case {
        std::string text;
        std::string error;  // after the file's name
    } cases[] = {
        {replaced("5.5", "\"tight\""), ":3: cornering: must be a number"},
        {replaced("5.5", "55"), ":3: cornering: must be from 1 to 20"},
        {replaced("\"worst\": 0.96", "\"worst\": 1.2"), ":4: form.worst: must be from 0.5 to 1"},
        {replaced("\"worst\": 0.96, \"best\": 1.0", "\"worst\": 0.99, \"best\": 0.97"),
         ":4: form.worst: must not be above form.best"},
        {replaced("\"hard\": {\"skill\": 1.15", "\"hard\": {\"skill\": 3"),
         ":8: difficulty.hard.skill: must be from 0.3 to 1.5"},
        {replaced("\"pace\": 0.95", "\"pase\": 0.95"), ":6: difficulty.easy.pase: unknown"},
        // a missing one is found where the object it belongs in starts
        {replaced("    \"normal\": {\"skill\": 1.0, \"pace\": 1.0},\n", ""),
         ":5: difficulty.normal: must be an object"},
        {replaced("\"format\": 1", "\"format\": 2"), ":2: format: 2 is not known (this game reads format 1)"},
        {replaced("\"cornering\"", "\"corners\""), ":3: corners: unknown"},
        {"{\"format\": 1,", ": line 1, column 14: not valid JSON"},
    };
    testing_support::TempDir dir;
    auto path = dir / "drivers.json";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file. Opening it again empties what the previous case wrote.
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(vehicle::loadDriverFigures(path, error)) << c.text;
        // Compares only the start of the message, so a case may leave out what follows, such as
        // further detail on a JSON error.
        EXPECT_EQ(error.substr(0, path.string().size() + c.error.size()), path.string() + c.error);
    }
}

// The figures reach the drivers through their route: a computer driver told to count on
// less grip in the bends laps slower.
TEST_F(DrivingTest, TheRoutesCorneringFigureSetsHowFastTheDriversTakeTheBends) {
    auto lapTime = [&](float cornering) {
        trackWorld("level3.json");
        auto* route = runtime.findFirst<vehicle::WaypointRoute>();
        // Set after the track is loaded and before the driver is added, so the driver runs with
        // this figure from its first frame.
        route->drivers.cornering = cornering;
        auto& t = truckAt("Driver", track.gridSlots()[0]);
        auto& ai = t.object().add<vehicle::AIDriver>();
        int passed = 0;
        ai.follower().onPassed = [&](int) { ++passed; };
        float seconds = 0.0f;
        // Half the route's waypoints are enough to compare the two, and the 120 s cap ends the run
        // if the truck gets stuck.
        while (passed < route->size() / 2 && seconds < 120.0f) {
            frames(1);
            seconds += testing_support::kFrame;
        }
        return seconds;
    };
    float usual = lapTime(vehicle::DriverFigures().cornering);
    float timid = lapTime(0.5f * vehicle::DriverFigures().cornering);
    // Being under 100 s shows that the usual run finished and was not ended by the cap. The slower
    // run must then take over 5% longer: more than 63 s against 60 s.
    EXPECT_LT(usual, 100.0f);
    EXPECT_GT(timid, usual * 1.05f);
}
