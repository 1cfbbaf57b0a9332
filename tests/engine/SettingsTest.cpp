/*
 * Checks how engine settings are read from a JSON file and overridden one at a time, with both
 * routes held to one declared list of keys. The fixture declares the keys, writes each text to a
 * file in a temporary directory and hands back the load error without its file name. Nested
 * objects become dotted keys, so "appId" inside "android" inside "ads" is read as
 * "ads.android.appId". Tables of cases pin the exact wording of the errors, which name the
 * offending key.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Settings.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;

namespace {

std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

std::vector<engine::SettingKey> keys() {
    using Kind = engine::SettingKey::Kind;
    return {{"ads.online", Kind::Flag, {}},
            {"ads.outcome", Kind::Choice, {"finished", "skipped", "failed"}},
            {"ads.amount", Kind::Number, {}},
            {"ads.android.appId", Kind::Text, {}},
            {"store.url", Kind::Text, {}}};
}

class SettingsTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so `settings` already exists here.
    SettingsTest() { settings.setKnownKeys(keys()); }
    // Loads `text` as the settings file; the error without the file name, "" when it loads.
    std::string load(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before loadFile opens it.
        std::ofstream(file) << text;
        std::string error;
        if (settings.loadFile(file, error)) return "";
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        // Skips the file name plus the two characters of ": ". The min keeps substr from throwing
        // when an error is shorter than that prefix.
        return error.substr(std::min(error.size(), file.string().size() + 2));
    }
    TempDir dir;
    std::filesystem::path file = dir / "settings.json";
    engine::Settings settings;
};

TEST_F(SettingsTest, AFileOfKnownKeysLoadsFlat) {
    ASSERT_EQ(load(R"({"format": 1, "ads": {"online": false, "outcome": "skipped", "amount": 7.5,
                       "android": {"appId": "house~1"}}, "store": {"url": "https://example.com"}})"),
              "");
    EXPECT_FALSE(settings.getBool("ads.online", true));
    EXPECT_EQ(settings.getString("ads.outcome"), "skipped");
    // A JSON number can be read back as text.
    EXPECT_EQ(settings.getString("ads.amount"), "7.5");
    EXPECT_EQ(settings.getString("ads.android.appId"), "house~1");
    // "format" is required in the file but is not kept as a setting.
    EXPECT_FALSE(settings.has("format"));
}

TEST_F(SettingsTest, ABadFileIsRefusedWithTheKeyAndNothingOfItIsTaken) {
    // Three levels are allowed, counting the outermost object: in "x[0][0]" the root, x and x[0]
    // use them up, so the next bracket is refused. The repeated "a" objects are left mostly
    // unclosed, so the depth error has to come before the parser reaches the end of the text.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"format": 1, "ads": {"onlin": true}})", "ads.onlin: unknown"},
        {R"({"format": 1, "ads": {"online": "banana"}})", "ads.online: 'banana' is not true or false"},
        {R"({"format": 1, "ads": {"outcome": "banana"}})",
         "ads.outcome: 'banana' is not finished, skipped or failed"},
        {R"({"format": 1, "ads": {"amount": "lots"}})", "ads.amount: 'lots' is not a number"},
        {R"({"format": 1, "ads": {"amount": 1e400}})", "ads.amount: number out of range"},
        {R"({"format": 1, "store": {"url": ["a"]}})", "store.url: must be a text, a number, true or false"},
        {R"({"format": 1, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "x[0][0]: nested deeper than 3 levels"},
        {R"({"format": 1, )" + repeat(R"("a": {)", 50000) + "}", "a.a.a: nested deeper than 3 levels"},
        {R"({"ads": {"online": true}})", "format: missing"},
        {R"({"format": 1, "ads": {"online": tru}})", "line 1, column"},
    };
    for (const auto& c : cases) {
        // Each case starts from empty settings, and the fresh object needs its keys declared
        // again.
        settings = engine::Settings();
        settings.setKnownKeys(keys());
        std::string error = load(c.text);
        // Only the beginning is compared, which lets the syntax error case leave its column number
        // open.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text.substr(0, 60);
        // Holds even for the file without "format", whose "ads.online" value is valid by itself.
        EXPECT_TRUE(settings.all().empty()) << c.text.substr(0, 60);
    }
}

TEST_F(SettingsTest, AnOverrideIsCheckedLikeTheFile) {
    struct Case {
        std::string key, value;
        std::string error;  // "" when taken
    } cases[] = {
        {"ads.online", "false", ""},
        {"ads.outcome", "failed", ""},
        {"ads.amount", "-2.5", ""},
        {"store.url", "anything at all", ""},
        {"ads.online", "banana", "ads.online: 'banana' is not true or false"},
        {"ads.outcome", "banana", "ads.outcome: 'banana' is not finished, skipped or failed"},
        {"ads.amount", "inf", "ads.amount: 'inf' is not a number"},
        {"no.such.key", "1",
         "no.such.key: unknown (the settings are ads.online, ads.outcome, ads.amount, ads.android.appId or "
         "store.url)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(settings.override(c.key, c.value, error), c.error.empty()) << c.key;
        // On success the error must stay as empty as it was passed in.
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            // The value reads back exactly as given, such as "-2.5".
            EXPECT_EQ(settings.getString(c.key), c.value);
        }
    }
    EXPECT_FALSE(settings.has("no.such.key"));
}

}  // namespace
