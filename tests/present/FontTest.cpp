#include <gtest/gtest.h>

#include <algorithm>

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

TEST(Font, EverySizeIsDrawnFromAFewBakedAtlasesWithoutChangingItsWidth) {
    present::Font font;
    ASSERT_TRUE(font.load(present::Font::defaultFile));
    // A place badge shrinking with distance passes through every size.
    for (int px = 1; px <= 300; ++px) {
        const present::Font::Atlas* a = font.atlas(px);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->pixelSize >= px || a->pixelSize == 160) << px;
    }
    EXPECT_EQ(font.atlases().size(), std::size(present::Font::bakedSizes));
    // Drawn from the 24 px atlas, 21 px text is 21/24 of its width.
    EXPECT_NEAR(font.width("Dustline", 21), font.width("Dustline", 24) * 21.0f / 24.0f, 0.01f);
    EXPECT_NEAR(font.width("Dustline", 30), 1.5f * font.width("Dustline", 20),
                0.06f * font.width("Dustline", 30));
}

TEST(Font, AnAtlasIsCutToTheRowsItsGlyphsFill) {
    present::Font font;
    ASSERT_TRUE(font.load(present::Font::defaultFile));
    for (int px : present::Font::bakedSizes) {
        const present::Font::Atlas& a = *font.atlas(px);
        float lowest = 0.0f;
        for (const auto& g : a.glyphs) lowest = std::max(lowest, g.y1);
        EXPECT_LE(lowest, static_cast<float>(a.height)) << px << " px: every glyph inside";
        EXPECT_GE(lowest, static_cast<float>(a.height - 2)) << px << " px: no empty rows below the glyphs";
        EXPECT_LE(a.height, a.width) << px;
        EXPECT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
    }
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
