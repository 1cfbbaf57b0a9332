/*
 * Feeds the data-file helpers good and bad input and compares the result and the error text. It
 * covers parsing with a format number and a depth limit, reading from a path, refusing unknown
 * keys, and turning a field path such as list[1].x back into a line of the source text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/DataFile.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;

namespace {

// Gives depth opening brackets and as many closing ones: nested(2) is [[]].
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(DataFile, EveryBadTextGivesTheFieldOrPlaceAndTheReason) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"format": 1, "reward": 1e400})", "reward: number out of range"},
        {R"({"format": 1, "p": [[1, 2], [3, -1e400]]})", "p[1][1]: number out of range"},
        {R"({"format": 1, "look": {"sky": [1, 1e999]}})", "look.sky[1]: number out of range"},
        {R"({"format": 1, "x": )" + nested(100000) + "}", "x[0][0]: nested deeper than 3 levels"},
        {R"({"format": 1, "a": {"b": {"c": {"d": 1}}}})", "a.b.c: nested deeper than 3 levels"},
        {R"({"name": "no version"})", "format: missing (this game reads format 1)"},
        {R"({"format": 2})", "format: 2 is not known (this game reads format 1)"},
        {R"({"format": "1"})", "format: \"1\" is not known"},
        {"{\n  \"format\": 1,\n  \"name\": \"Ana\xff\"\n}", "line 3, column"},
        {"{\"format\": 1,\n \"lap\": tru}", "line 2, column"},
        {"[1, 2]", "(top level): must be a JSON object"},
        {"", "line 1, column 1: not valid JSON"},
    };
    for (const auto& c : cases) {
        nlohmann::json j;
        std::string error;
        // The braces hold the format number 1 and the limit of 3 levels. The top object is itself
        // level 1, so in the fifth case a and a.b are levels 2 and 3, and a.b.c is the one
        // refused.
        EXPECT_FALSE(engine::data::parse(c.text, {1, 3}, j, error)) << c.text.substr(0, 60);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text.substr(0, 60);
    }
}

TEST(DataFile, ATextOfTheFormatParsesToItsObject) {
    nlohmann::json j;
    std::string error;
    ASSERT_TRUE(engine::data::parse(R"({"format": 1, "points": [[1, 2], [3, 4]]})", {1, 3}, j, error))
        << error;
    EXPECT_EQ(j["points"][1][0], 3);
}

TEST(DataFile, OnlyARegularFileIsRead) {
    TempDir dir;
    std::ofstream(dir / "good.json") << "{}";
    std::filesystem::create_directory(dir / "folder");
    // Opening a fifo to read normally blocks until a writer comes, so a reader that didn't check
    // the file type first would hang here; /dev/zero would never reach its end.
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        std::string error;  // "" when it reads
    } cases[] = {
        {dir / "good.json", ""},
        {dir / "fifo.json", "is not a regular file"},
        {dir / "folder", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir / "missing.json", "cannot be read"},
    };
    for (const auto& c : cases) {
        std::string text, error;
        bool read = engine::data::readFile(c.file, text, error);
        EXPECT_EQ(read, c.error.empty()) << c.file;
        // Success must leave the error empty; a failure is the path, a colon and the reason.
        EXPECT_EQ(error, c.error.empty() ? "" : c.file.string() + ": " + c.error);
        if (read) {
            EXPECT_EQ(text, "{}");
        }
    }
}

TEST(DataFile, AKeyOutsideTheKnownOnesIsRefusedByItsPath) {
    constexpr std::string_view known[] = {"at", "length"};
    std::string error;
    EXPECT_TRUE(engine::data::knownKeys(nlohmann::json{{"at", 1}, {"length", 2}}, "clap[0]", known, error));
    // The misspelt key must be refused, and its path is the given prefix, a dot and the key.
    EXPECT_FALSE(engine::data::knownKeys(nlohmann::json{{"at", 1}, {"lenght", 2}}, "clap[0]", known, error));
    EXPECT_EQ(error, "clap[0].lenght: unknown");
}

}  // namespace

TEST(DataFile, AFieldIsFoundOnTheLineItIsWrittenOn) {
    const std::string text =
        "{\"format\": 1,\n"
        " \"name\": \"a \\\"}, [ quoted\",\n"
        " \"list\": [\n"
        "   {\"x\": 1, \"y\": [0,\n"
        "     2]},\n"
        "   {\"x\": 3}\n"
        " ]}\n";
    const std::pair<const char*, int> cases[] = {
        {"format", 1},       {"name", 2},      {"list", 3},      {"list[0]", 4}, {"list[0].y", 4},
        {"list[0].y[1]", 5}, {"list[1].x", 6}, {"list[1].z", 6},  // missing: where its object starts
        {"list[7].x", 3},    {"other", 0},
    };
    for (const auto& [path, line] : cases) EXPECT_EQ(engine::data::lineOf(text, path), line) << path;
    EXPECT_EQ(engine::data::located("f.json", text, "list[1].x: too big"), "f.json:6: list[1].x: too big");
    EXPECT_EQ(engine::data::located("f.json", text, "format: missing"), "f.json:1: format: missing");
    // A message that already begins with its own line and column gets just the file name in front.
    EXPECT_EQ(engine::data::located("f.json", text, "line 2, column 3: not valid JSON"),
              "f.json: line 2, column 3: not valid JSON");
}
