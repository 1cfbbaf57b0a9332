#include <gtest/gtest.h>

#include "engine/Log.h"
#include "present/Font.h"

namespace {

TEST(Font, DecodesUtf8AndMarksBadBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x9a\x9a", U"\U0001F69A"},
        {"\xff"
         "a",
         U"?a"},
        {"a\xc3", U"a?"},  // cut short at the end
        {"\xe2\x82"
         "b",
         U"??b"},  // cut short before a plain letter
    };
    for (const Case& c : cases) {
        std::u32string out;
        for (std::size_t i = 0; i < c.text.size();) out += present::nextCodePoint(c.text, i);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(Font, BakesAtlasesThatGrowWithTheSize) {
    present::Font font;
    ASSERT_TRUE(font.load(present::Font::defaultFile));
    float small = font.width("Dustline", 16);
    float large = font.width("Dustline", 32);
    EXPECT_GT(small, 30.0f);
    EXPECT_NEAR(large, 2.0f * small, 0.15f * large);
    EXPECT_GT(font.width("WW", 20), font.width("W", 20));
    EXPECT_EQ(font.width("", 20), 0.0f);
    // Big sizes that differ a little share one atlas.
    EXPECT_EQ(font.atlas(97), font.atlas(99));
    EXPECT_EQ(font.atlas(500)->pixelSize, 160);
    const auto& euro = font.atlas(20)->glyph(U'\u20ac');
    const auto& question = font.atlas(20)->glyph(U'?');
    EXPECT_EQ(&euro, &question) << "outside Latin-1 shows as '?'";
}

TEST(Font, AMissingFileIsAWarningNotACrash) {
    engine::LogCapture logs;
    engine::log::setQuiet(true);
    present::Font font;
    EXPECT_FALSE(font.load("/nonexistent/font.ttf"));
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(font.atlas(20), nullptr);
    EXPECT_EQ(font.width("abc", 20), 0.0f);
    EXPECT_EQ(logs.count(engine::LogLevel::Warning,
                         "Cannot read the font /nonexistent/font.ttf; texts are not drawn"),
              1);
}

}  // namespace
