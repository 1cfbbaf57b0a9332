/*
 * Reads the game's track and truck files and checks both what the good ones contain and how bad
 * ones are refused. The loaders hand back an empty result and fill in an error text, and the tests
 * compare that text because it is what tells an author which file, field and value to mend. Bad
 * inputs are mostly made from one valid text with a single piece swapped, so that each refusal has
 * one cause. Shipped files are checked for their order across levels and for geometry that fits
 * the road.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "VehicleFixture.h"
#include "support/TestRuntime.h"
#include "vehicle/Track.h"
#include "vehicle/TruckCatalog.h"

using namespace vehicle_tests;
using engine::Vec3;
using vehicle::TrackData;

namespace {

// Measures to the centre line's samples, not to the line between them, so the result can be
// slightly more than the true distance.
float distanceToCentre(const TrackData& t, Vec3 p) {
    float best = 1e9f;
    for (Vec3 c : t.centre()) best = std::min(best, flatDistance(c, p));
    return best;
}

// A small valid track: an oval 100 by 60 m across, about 560 m around.
std::string goodTrack(const std::string& replace = "", const std::string& with = "") {
    std::string text = R"({
  "format": 1,
  "name": "Test Oval",
  "lap": true,
  "roadWidth": 12,
  "checkpointSpacing": 60,
  "reward": 200,
  "points": [[100, 0], [70, 45], [0, 60], [-70, 45], [-100, 0], [-70, -45], [0, -60], [70, -45]],
  "opponents": [{"name": "Rusty", "truck": 1, "skill": 0.8}],
  "nitro": [100],
  "clap": [{"at": 10, "length": 20}],
  "chase": [],
  "look": {"ground": [0.8, 0.6, 0.4], "sky": [0.5, 0.7, 0.9]}
})";
    // With no arguments the valid text comes back as it is. Otherwise the first match of `replace`
    // is swapped for `with`, so the piece has to be long enough to be found in the right place
    // first.
    if (!replace.empty()) {
        auto at = text.find(replace);
        // A piece that is no longer in the text is reported; otherwise the case would quietly test
        // a valid track.
        EXPECT_NE(at, std::string::npos) << replace;
        // string::replace throws when given npos as its position, hence the guard.
        if (at != std::string::npos) text.replace(at, replace.size(), with);
    }
    return text;
}

// `count` points alternating between two far corners: a short file, an enormous loop.
std::string zigzagTrack(int count) {
    // Each leg is about 200 km, so 500 points make some 99,999 km, which begins with the 99 that
    // the far-apart case looks for. The second coordinate grows by 10 each time, which keeps all
    // points different.
    std::string points = "[";
    for (int i = 0; i < count; ++i)
        points +=
            std::string(i ? ", " : "") + (i % 2 ? "[-99999, " : "[99999, ") + std::to_string(i * 10) + "]";
    return goodTrack("[[100, 0], [70, 45], [0, 60], [-70, 45], [-100, 0], [-70, -45], [0, -60], [70, -45]]",
                     points + "]");
}

}  // namespace

// Walks the scenes in order and carries the length, reward and first radius along, so that each
// level can be compared with the one before it.
TEST(TrackData, EveryTrackFileLoadsAndTheLevelsGetLongerAndHarder) {
    std::set<std::string> names;
    float lastLength = 0.0f;
    int lastReward = 0;
    float firstRadius = 0.0f;
    for (int scene = 1; scene <= 11; ++scene) {
        std::string file = trackFile(scene);
        SCOPED_TRACE(file);
        TrackData t = loadTrack(file);
        names.insert(t.name);
        EXPECT_TRUE(t.lap);
        // The last scene stands outside the progression: it is short and pays nothing. The
        // continue keeps it from being compared with the level before it.
        if (scene == 11) {
            EXPECT_LT(t.length(), 600.0f);
            EXPECT_EQ(t.reward, 0);
            continue;
        }
        EXPECT_GE(t.length(), 600.0f);
        EXPECT_LE(t.length(), 2000.0f);
        // Strictly longer each time; lastLength starts at 0, so the first level passes by itself.
        EXPECT_GT(t.length(), lastLength);
        lastLength = t.length();
        EXPECT_GT(t.reward, lastReward) << "a longer race pays more";
        lastReward = t.reward;
        EXPECT_EQ(t.opponents.size(), 4u);
        // Kept for the tenth level, whose sharpest bend must have less than half this radius.
        if (scene == 1) firstRadius = t.tightestRadius();
        if (scene == 10) {
            EXPECT_LT(t.tightestRadius(), 0.5f * firstRadius);
        }
    }
    // The set drops repeats, so eleven entries mean that no two tracks share a name.
    EXPECT_EQ(names.size(), 11u);
}

// Checks everything derived from a track against its centre line: checkpoints, grid places,
// barriers, waypoints, pickups and zones.
TEST(TrackData, GeometryLinesUpWithTheRoad) {
    for (const char* file : {"tutorial.json", "level1.json", "level10.json"}) {
        SCOPED_TRACE(file);
        TrackData t = loadTrack(file);
        // the centre line is closed and evenly sampled
        const auto& c = t.centre();
        ASSERT_GT(c.size(), 100u);
        // The gap from the last sample back to the first may be one and a half spacings at most,
        // so the loop has no hole where it closes.
        EXPECT_LT(flatDistance(c.back(), c.front()), TrackData::sampleSpacing * 1.5f);

        // checkpoints evenly spaced along the road, facing along it, the first at the start
        auto layout = t.checkpoints();
        ASSERT_GE(layout.checkpoints.size(), 8u);
        // The gaps must add up to the whole loop, so the spacing has to give way to a whole number
        // of them: nine gaps on a 560 m loop would be 62.2 m each, not 60.
        EXPECT_NEAR(layout.spacing * static_cast<float>(layout.checkpoints.size()), t.length(), 0.5f);
        EXPECT_LT(flatDistance(layout.checkpoints[0].position, t.controlPoints[0]), 0.5f);
        for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
            const auto& cp = layout.checkpoints[i];
            // Checkpoint i lies i spacings from the start, so its own +z axis is compared with the
            // road's direction there.
            Vec3 along = t.directionAt(layout.spacing * static_cast<float>(i));
            EXPECT_GT(glm::dot(cp.rotation * Vec3(0, 0, 1), along), 0.999f);
        }
        Vec3 startDir = t.directionAt(0.0f);
        // Measured along the starting direction, where negative means behind the line: this pose
        // is more than 20 m back.
        EXPECT_LT(glm::dot(layout.before.position - layout.checkpoints[0].position, startDir), -20.0f);

        // five grid places behind the start line, on the road, apart from each other
        auto grid = t.gridSlots();
        ASSERT_EQ(grid.size(), 5u);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            // A signed distance along the starting direction. The next two checks fence each place
            // in: more than 6 m behind the line, yet ahead of the `before` pose.
            float behind = glm::dot(grid[i].position - layout.checkpoints[0].position, startDir);
            EXPECT_LT(behind, -6.0f);
            EXPECT_GT(behind, glm::dot(layout.before.position - layout.checkpoints[0].position, startDir));
            // Leaves 2 m between the centre of a grid place and the edge of the road; on a 12 m
            // road that means within 4 m of the middle.
            EXPECT_LT(distanceToCentre(t, grid[i].position), 0.5f * t.roadWidth - 2.0f);
            // Taking only j below i compares each pair once and never a place with itself.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(flatDistance(grid[i].position, grid[j].position), 5.0f);
        }

        // barriers stand beside the road on both sides, never on it
        auto barriers = t.barriers();
        ASSERT_GT(barriers.size(), 100u);
        // The centre of each piece must be further out than the middle of the sand strip.
        for (const auto& b : barriers)
            EXPECT_GT(distanceToCentre(t, b.center), 0.5f * t.roadWidth + 0.5f * t.sandWidth());

        auto waypoints = t.waypoints();
        // The length is seldom a whole multiple of the spacing, so the count may be off by one.
        EXPECT_NEAR(static_cast<float>(waypoints.size()), t.length() / t.waypointSpacing, 1.0f);
        for (Vec3 w : waypoints) EXPECT_LT(distanceToCentre(t, w), 0.1f);

        // One pickup for each distance listed in the file, and likewise one box for each zone.
        EXPECT_EQ(t.nitroPickups().size(), t.nitro.size());
        EXPECT_EQ(t.zoneBoxes(t.clap).size(), t.clap.size());
        EXPECT_FALSE(t.roadPieces(40.0f).empty());
    }
}

// One spoiled file and the words its refusal must contain.
struct BadTrack {
    // Serves in failure messages and, with other characters turned into underscores, as the name
    // of the test, so it has to differ from row to row.
    const char* what;
    std::string text;
    // Only looked for inside the message, so a row may give just the beginning of the sentence.
    std::string error;  // after "FILE: "
};

class BadTrackTest : public testing::TestWithParam<BadTrack> {};

// Writes the row's text to a file and loads it, so the message is checked with the real path in
// front.
TEST_P(BadTrackTest, StopsWithTheFileTheFieldAndTheReason) {
    const BadTrack& c = GetParam();
    testing_support::TempDir dir;
    auto path = dir / "broken.json";
    // The stream is a temporary that closes at the end of this statement, so the text is fully
    // written before load opens the file.
    std::ofstream(path) << c.text;
    std::string error;
    auto t = TrackData::load(path, error);
    EXPECT_FALSE(t) << c.what;
    // rfind with a start of 0 can match only at the very beginning, which makes this a test for
    // the prefix.
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
}

// Each row names a fault, gives the text that has it, and gives the field path and reason
// expected, with list entries counted from 0. Some rows show which of two checks answers: nitro at
// 5000 m is an allowed distance but lies beyond this oval, while 1e300 already fails the allowed
// range. A jump is judged by its end: 900 + 16 = 916 m, on a road of about 560 m.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTrackTest,
    testing::Values(
        BadTrack{"missing field", goodTrack("\"roadWidth\": 12,", ""), "roadWidth: missing"},
        BadTrack{"wrong type", goodTrack("\"roadWidth\": 12", "\"roadWidth\": \"wide\""),
                 "roadWidth: must be a number"},
        BadTrack{"negative width", goodTrack("\"roadWidth\": 12", "\"roadWidth\": -3"),
                 "roadWidth: must be greater than 0"},
        BadTrack{
            "too few points",
            goodTrack("[[100, 0], [70, 45], [0, 60], [-70, 45], [-100, 0], [-70, -45], [0, -60], [70, -45]]",
                      "[[100, 0], [0, 60], [-100, 0]]"),
            "points: a closed track needs at least 4 points"},
        BadTrack{"bad point", goodTrack("[0, 60]", "[0, \"north\"]"), "points[2]: must be [x, z]"},
        BadTrack{"not JSON", "{\n  \"format\": 1,\n  \"lap\": tru\n}", "line 3"},
        BadTrack{"not an object", "[1, 2, 3]", "must be a JSON object"},
        BadTrack{"opponent skill type", goodTrack("\"skill\": 0.8", "\"skill\": \"good\""),
                 "opponents[0].skill: must be a number"},
        BadTrack{"opponent truck range", goodTrack("\"truck\": 1", "\"truck\": 9"),
                 "opponents[0].truck: must be 0 to 6"},
        BadTrack{"lap not a bool", goodTrack("\"lap\": true", "\"lap\": 1"), "lap: must be true or false"},
        BadTrack{"nitro past the end", goodTrack("\"nitro\": [100]", "\"nitro\": [100, 5000]"),
                 "nitro[1]: 5000 m is beyond the end"},
        BadTrack{"zone without length", goodTrack("{\"at\": 10, \"length\": 20}", "{\"at\": 10}"),
                 "clap[0].length: missing"},
        BadTrack{"bad colour", goodTrack("\"sky\": [0.5, 0.7, 0.9]", "\"sky\": [0.5, 7, 0.9]"),
                 "look.sky: colour parts"},
        BadTrack{
            "bend too tight",
            goodTrack("[[100, 0], [70, 45], [0, 60], [-70, 45], [-100, 0], [-70, -45], [0, -60], [70, -45]]",
                      "[[100, 0], [70, 45], [0, 60], [-70, 45], [-100, 0], [-70, -45], [0, -60], [90, -8]]"),
            "is too tight"},
        BadTrack{
            "road runs into itself",
            goodTrack(
                "[[100, 0], [70, 45], [0, 60], [-70, 45], [-100, 0], [-70, -45], [0, -60], [70, -45]]",
                "[[200, 0], [100, 60], [0, 8], [-100, 60], [-200, 0], [-100, -60], [0, -8], [100, -60]]"),
            "comes too close to itself"},
        BadTrack{"reward type", goodTrack("\"reward\": 200", "\"reward\": 2.5"),
                 "reward: must be a whole number"},
        BadTrack{"misspelt key", goodTrack("\"chase\": []", "\"chace\": []"), "chace: unknown"},
        BadTrack{"misspelt zone key", goodTrack("\"length\": 20", "\"lenght\": 20"),
                 "clap[0].lenght: unknown"},
        BadTrack{"misspelt opponent key", goodTrack("\"skill\": 0.8", "\"skill\": 0.8, \"skil\": 1"),
                 "opponents[0].skil: unknown"},
        BadTrack{"misspelt look key", goodTrack("\"sky\"", "\"skye\""), "look.skye: unknown"},
        BadTrack{"unknown barrier style",
                 goodTrack("\"sky\": [0.5, 0.7, 0.9]", "\"sky\": [0.5, 0.7, 0.9], \"barrierStyle\": \"hay\""),
                 "look.barrierStyle: 'hay' is not tyres, concrete or fence"},
        BadTrack{"scenery seed type",
                 goodTrack("\"sky\": [0.5, 0.7, 0.9]", "\"sky\": [0.5, 0.7, 0.9], \"scenerySeed\": \"x\""),
                 "look.scenerySeed: must be a whole number"},
        BadTrack{"no format", goodTrack("\"format\": 1,", ""), "format: missing"},
        BadTrack{"later format", goodTrack("\"format\": 1,", "\"format\": 7,"), "format: 7 is not known"},
        BadTrack{"number beyond double range", goodTrack("\"reward\": 200", "\"reward\": 1e400"),
                 "reward: number out of range"},
        BadTrack{"point beyond double range", goodTrack("[0, 60]", "[0, 6e999]"),
                 "points[2][1]: number out of range"},
        BadTrack{"huge whole number", goodTrack("\"reward\": 200", "\"reward\": 99999999999999999999"),
                 "reward: out of range"},
        BadTrack{"nitro far beyond the road", goodTrack("\"nitro\": [100]", "\"nitro\": [1e300]"),
                 "nitro[0]: must be a distance from 0 to 5000 m"},
        BadTrack{
            "deep nesting",
            goodTrack("\"chase\": []", "\"chase\": " + std::string(100000, '[') + std::string(100000, ']')),
            "chase[0][0][0]: nested deeper than 4 levels"},
        BadTrack{"far-apart points", zigzagTrack(500), "points: the track is at least 99"},
        BadTrack{"too many points", zigzagTrack(2000), "points: at most 1000 points, this one has 2000"},
        BadTrack{"misspelt terrain key",
                 goodTrack("\"chase\": [],", "\"chase\": [], \"terrain\": {\"hill\": 2},"),
                 "terrain.hill: unknown"},
        BadTrack{"misspelt jump key",
                 goodTrack("\"chase\": [],",
                           "\"chase\": [], \"terrain\": {\"jumps\": [{\"at\": 50, \"length\": 16, "
                           "\"height\": 1, \"hieght\": 2}]},"),
                 "terrain.jumps[0].hieght: unknown"},
        BadTrack{"terrain not an object", goodTrack("\"chase\": [],", "\"chase\": [], \"terrain\": 3,"),
                 "terrain: must be an object"},
        BadTrack{"bank too steep", goodTrack("\"chase\": [],", "\"chase\": [], \"terrain\": {\"bank\": 35},"),
                 "terrain.bank: must be from 0 to 20"},
        BadTrack{"sand narrower than the shoulder",
                 goodTrack("\"chase\": [],", "\"chase\": [], \"terrain\": {\"sand\": 0.5},"),
                 "terrain.sand: must be from 1.5 to 12"},
        BadTrack{"jump without height",
                 goodTrack("\"chase\": [],",
                           "\"chase\": [], \"terrain\": {\"jumps\": [{\"at\": 50, \"length\": 16}]},"),
                 "terrain.jumps[0].height: missing"},
        BadTrack{
            "jump past the end",
            goodTrack(
                "\"chase\": [],",
                "\"chase\": [], \"terrain\": {\"jumps\": [{\"at\": 900, \"length\": 16, \"height\": 1}]},"),
            "terrain.jumps[0]: 916 m is beyond the end"}),
    [](const testing::TestParamInfo<BadTrack>& p) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "wrong
        // type" becomes wrong_type.
        std::string n = p.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Covers paths that are missing or are not plain files, and then shows that the unspoiled text
// loads, so the bad cases above fail through their one change alone.
TEST(TrackData, OnlyARegularFileIsReadAndAGoodTextLoads) {
    testing_support::TempDir dir;
    // Opening a pipe for reading waits until somebody writes to it. A loader that did so without
    // checking the kind of file first would hang here instead of failing.
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.json");
    for (auto [file, why] : {std::pair{std::string("/nonexistent/level99.json"), "cannot be read"},
                             std::pair{(dir / "fifo.json").string(), "is not a regular file"},
                             std::pair{(dir / "folder.json").string(), "is not a regular file"}}) {
        std::string error;
        EXPECT_FALSE(TrackData::load(file, error));
        // The message is compared whole: the path, a colon and the reason, with nothing added.
        EXPECT_EQ(error, file + ": " + why);
    }
    std::string error;
    auto t = TrackData::parse(goodTrack(), "oval.json", error);
    ASSERT_TRUE(t) << error;
    // The points are joined by a curve, so the length is known only roughly; 500 to 620 m is
    // accepted.
    EXPECT_NEAR(t->length(), 560.0f, 60.0f);
    EXPECT_EQ(t->opponents[0].name, "Rusty");
    EXPECT_FLOAT_EQ(t->look.ground.r, 0.8f);
}

TEST(TruckCatalog, LoadsSevenTrucksWithTheFirstOneFree) {
    std::string error;
    auto trucks = vehicle::loadTrucks(assetPath("trucks.json"), error);
    ASSERT_TRUE(trucks) << error;
    ASSERT_EQ(trucks->size(), 7u);
    EXPECT_EQ((*trucks)[0].price, 0);
    // Starts at the second truck, because each is compared with the one before it: both price and
    // top speed must rise every time.
    for (std::size_t i = 1; i < trucks->size(); ++i) {
        EXPECT_GT((*trucks)[i].price, (*trucks)[i - 1].price);
        EXPECT_GT((*trucks)[i].topSpeedKmh, (*trucks)[i - 1].topSpeedKmh);
    }
}

TEST(TruckCatalog, ABadTruckNamesTheFileLineAndField) {
    const std::string truck =
        R"({"name": "A", "price": 0, "mass": 2000, "engineForce": 9000, "brakeForce": 26000,
        "topSpeedKmh": 110, "grip": 1, "steer": 30, "suspension": 30, "bump": 3, "rebound": 5, "bodyRoll": 0.1,
        "bodyColor": [1, 0, 0], "wheelColor": [0, 0, 0]})";
    // Works on a copy, so the valid truck stays whole for the next case. Only the first match
    // changes, and text that cannot be found makes string::replace throw, which fails the test.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string t = truck;
        return t.replace(t.find(what), what.size(), with);
    };
    const std::string list = R"({"format": 1, "trucks": [)";
    struct Case {
        std::string text;
        std::string error;  // after the file's name
    } cases[] = {
        {list + replaced("2000", "\"heavy\"") + "]}", ":1: trucks[0].mass: must be a number"},
        {list + replaced("2000", "1e400") + "]}", ":1: trucks[0].mass: number out of range"},
        {list + replaced("\"grip\"", "\"gripp\"") + "]}", ":2: trucks[0].gripp: unknown"},
        {list + replaced("\"bodyRoll\": 0.1", "\"bodyRoll\": 0.9") + "]}",
         ":2: trucks[0].bodyRoll: must be from 0 to 0.5"},
        // a missing key is found where its truck starts
        {list + replaced("\"suspension\": 30, ", "") + "]}", ":1: trucks[0].suspension: missing"},
        {list + replaced("\"grip\": 1,", "\"grip\": 1, \"peakSlip\": 0.2, \"slideSlip\": 0.1,") + "]}",
         ":2: trucks[0].slideSlip: must be from 0.25 to 1.2"},
        {list + truck + ",\n" + replaced("\"bodyRoll\": 0.1", "\"bodyRoll\": 0.1, \"rearDrive\": 1.5") + "]}",
         ":5: trucks[1].rearDrive: must be from 0 to 1"},
        {list + replaced("\"bump\": 3", "\"bump\": 3, \"driveBite\": \"loose\"") + "]}",
         ":2: trucks[0].driveBite: must be a number"},
        {R"({"format": 1, "truck": [)" + truck + "]}", ":1: truck: unknown"},
        {R"({"trucks": [)" + truck + "]}", ": format: missing (this game reads format 1)"},
        {list + replaced("[1, 0, 0]", "[[[1]]]") + "]}",
         ":3: trucks[0].bodyColor[0]: nested deeper than 4 levels"},
        {list + "]}", ":1: trucks: must be a non-empty list"},
    };
    testing_support::TempDir dir;
    auto path = dir / "trucks.json";
    for (const auto& c : cases) {
        // Every case reuses the same path. Opening the stream empties the file first, so nothing
        // of a longer earlier text is left behind, and it closes again before the loader reads.
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(vehicle::loadTrucks(path, error)) << c.text;
        // Compared whole, so a wrong line number fails as surely as a wrong reason.
        EXPECT_EQ(error, path.string() + c.error);
    }
}

// The tyre figures are optional: a truck without them grips as the starting truck does.
TEST(TruckCatalog, TyreFiguresAreReadAndDefaultToTheStartingTrucks) {
    // The closing brace is left off on purpose: the first truck is closed straight away, while the
    // second gets its tyre figures added before its own brace.
    const std::string truck = R"({"name": "A", "price": 0, "mass": 2000, "engineForce": 9000,
        "brakeForce": 26000, "topSpeedKmh": 110, "grip": 1, "steer": 30, "suspension": 30, "bump": 3,
        "rebound": 5, "bodyRoll": 0.1, "bodyColor": [1, 0, 0], "wheelColor": [0, 0, 0])";
    testing_support::TempDir dir;
    auto path = dir / "trucks.json";
    std::ofstream(path) << R"({"format": 1, "trucks": [)" << truck << "},\n"
                        << truck << R"(, "rearDrive": 0.6, "driveBite": 3.5, "peakSlip": 0.1,
        "slideSlip": 0.5, "slideGrip": 0.7}]})";
    std::string error;
    auto trucks = vehicle::loadTrucks(path, error);
    ASSERT_TRUE(trucks) << error;
    // A default-made Tyres supplies the expected figures, so this part keeps holding if the
    // defaults are tuned. They are compared exactly, since no figure from the file should have
    // touched them.
    const vehicle::Tyres plain = (*trucks)[0].tyres, standard{};
    EXPECT_EQ(plain.rearDrive, standard.rearDrive);
    EXPECT_EQ(plain.driveBite, standard.driveBite);
    EXPECT_EQ(plain.peakSlip, standard.peakSlip);
    EXPECT_EQ(plain.slideSlip, standard.slideSlip);
    EXPECT_EQ(plain.slideGrip, standard.slideGrip);
    // Each of the second truck's five figures has a different value, so two fields swapped while
    // reading would be noticed.
    const vehicle::Tyres own = (*trucks)[1].tyres;
    EXPECT_FLOAT_EQ(own.rearDrive, 0.6f);
    EXPECT_FLOAT_EQ(own.driveBite, 3.5f);
    EXPECT_FLOAT_EQ(own.peakSlip, 0.1f);
    EXPECT_FLOAT_EQ(own.slideSlip, 0.5f);
    EXPECT_FLOAT_EQ(own.slideGrip, 0.7f);
    // The file gives three colour parts; the fourth, alpha, must be filled in as 1.
    EXPECT_EQ((*trucks)[0].bodyColor, engine::Vec4(1, 0, 0, 1));
}
