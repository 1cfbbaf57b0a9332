/*
 * Follows the font code from text bytes to pixels: UTF-8 becomes code points, text sizes are
 * mapped onto a few baked atlases, glyphs get places inside an atlas, and their bitmaps are drawn.
 * Tests that draw or measure load the default font first and stop if that fails, since nothing
 * after it would mean anything. An atlas fills up as glyphs are placed in it, so each of these
 * tests makes its own Font, and the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/Log.h"
#include "present/Font.h"

namespace {

TEST(Font, DecodesUtf8AndMarksBadBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // A hex escape swallows every hex digit after it, so the letters a and b that follow one stand
    // in literals of their own.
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
        // nextCodePoint moves i itself and has to move it on bad input too, or this loop would not
        // end. A cut-short sequence costs one '?' per byte: e2 82 b gives '?', '?', 'b'.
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
    // 500 px is beyond the biggest atlas, so the 160 px one serves it.
    EXPECT_EQ(font.atlas(500)->pixelSize, 160);
    const auto& euro = font.atlas(20)->glyph(U'\u20ac');
    const auto& question = font.atlas(20)->glyph(U'?');
    // Addresses are compared, not contents: both characters must lead to the very same glyph
    // entry.
    EXPECT_EQ(&euro, &question) << "outside Latin-1 shows as '?'";
}

TEST(Font, EverySizeIsDrawnFromAFewBakedAtlasesWithoutChangingItsWidth) {
    present::Font font;
    ASSERT_TRUE(font.load(present::Font::defaultFile));
    // A place badge shrinking with distance passes through every size.
    for (int px = 1; px <= 300; ++px) {
        // An atlas at least as big as the text is only ever scaled down; above 160 px there is
        // none, and the text is stretched.
        const present::Font::Atlas* a = font.atlas(px);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->pixelSize >= px || a->pixelSize == 160) << px;
    }
    EXPECT_EQ(font.atlases().size(), std::size(present::Font::bakedSizes));
    // Drawn from the 24 px atlas, 21 px text is 21/24 of its width.
    EXPECT_NEAR(font.width("Dustline", 21), font.width("Dustline", 24) * 21.0f / 24.0f, 0.01f);
    // These two sizes may come from different atlases, so the ratio of 30 to 20 holds only
    // roughly, unlike the one above.
    EXPECT_NEAR(font.width("Dustline", 30), 1.5f * font.width("Dustline", 20),
                0.06f * font.width("Dustline", 30));
}

TEST(Font, GlyphsArePlacedAsTextsAskForThemAPixelApartInsideTheAtlas) {
    present::Font font;
    ASSERT_TRUE(font.load(present::Font::defaultFile));
    for (int px : present::Font::bakedSizes) {
        // A reference into the font's own atlas, so what is placed here stays for later calls.
        present::Font::Atlas& a = *font.atlas(px);
        EXPECT_EQ(a.height, 0) << px << " px: nothing placed before a text asks";
        for (char32_t c : std::u32string_view(U"5432")) EXPECT_TRUE(font.place(a, c)) << px;
        EXPECT_FALSE(font.place(a, U'5')) << px << " px: placed once";
        // For the 24 px atlas the limit is 1.5 * 24 + 2 = 38 pixels.
        EXPECT_LE(a.height, static_cast<int>(1.5f * static_cast<float>(px)) + 2)
            << px << " px: a countdown's digits fill one row";
        // The result is ignored because the four digits are already in and give false.
        for (char32_t c = present::Font::firstChar; c < present::Font::firstChar + present::Font::charCount;
             ++c)
            font.place(a, c);
        std::vector<const present::Font::Glyph*> placed;
        for (const auto& g : a.glyphs) placed.push_back(&g);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const auto& g = *placed[i];
            ASSERT_TRUE(g.placed);
            EXPECT_TRUE(g.x0 >= 1 && g.y0 >= 1 && g.x1 + 1 < static_cast<float>(a.width) &&
                        g.y1 + 1 <= static_cast<float>(a.height))
                << px << " px: glyph " << i << " and its empty border inside the atlas";
            for (std::size_t k = 0; k < i; ++k) {
                const auto& o = *placed[k];
                // One free side is enough. The comparison is strict because x1 and y1 lie just
                // past the ink: with o.x1 at 10, a glyph starting at 10 would touch, while one
                // starting at 11 leaves column 10 empty.
                bool apart = g.x0 > o.x1 || o.x0 > g.x1 || g.y0 > o.y1 || o.y0 > g.y1;
                EXPECT_TRUE(apart) << px << " px: glyphs " << k << " and " << i << " touch";
            }
        }
    }
}

TEST(Font, AGlyphsBitmapHasItsInkInsideAnEmptyBorder) {
    present::Font font;
    ASSERT_TRUE(font.load(present::Font::defaultFile));
    present::Font::Atlas& a = *font.atlas(48);
    for (char32_t c : {U'W', U' ', U'\u20ac'}) {
        // Placing comes first, as the box read below is the glyph's place in the atlas.
        font.place(a, c);
        const auto& g = a.glyph(c);
        // The box covers the ink alone, and the bitmap adds one pixel on each side: ink 20 wide
        // makes a bitmap 22 wide.
        int w = static_cast<int>(g.x1 - g.x0) + 2, h = static_cast<int>(g.y1 - g.y0) + 2;
        std::vector<unsigned char> pixels = font.bitmap(a, c);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        int ink = 0, border = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                (edge ? border : ink) += pixels[static_cast<std::size_t>(y * w + x)] > 0;
            }
        EXPECT_EQ(border, 0) << static_cast<int>(c);
        // Checks both directions at once: the space must stay at or below 100 inked pixels, the
        // other two above it.
        EXPECT_EQ(ink > 100, c != U' ')
            << static_cast<int>(c) << ": W and the '?' that stands for the euro have ink";
    }
}

TEST(Font, AMissingFileIsAWarningNotACrash) {
    engine::LogCapture logs;
    engine::log::setQuiet(true);
    present::Font font;
    EXPECT_FALSE(font.load("/nonexistent/font.ttf"));
    EXPECT_FALSE(font.loaded());
    // After a failed load callers get null here, while measuring a text still works and gives
    // zero.
    EXPECT_EQ(font.atlas(20), nullptr);
    EXPECT_EQ(font.width("abc", 20), 0.0f);
    // Still one warning, although an atlas and a width have been asked for since the load.
    EXPECT_EQ(logs.count(engine::LogLevel::Warning,
                         "Cannot read the font /nonexistent/font.ttf; texts are not drawn"),
              1);
}

}  // namespace
