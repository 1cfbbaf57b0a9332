#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace present {

// A TrueType font drawn into greyscale atlases of a few fixed pixel sizes; any other size is
// drawn from the next larger one, scaled down. Covers Latin-1; other characters show as '?'.
// A glyph goes into its atlas the first time a text asks for it, so the size of a countdown
// holds its digits and not the whole of Latin-1.
class Font {
public:
    static constexpr int firstChar = 32;
    static constexpr int charCount = 224;

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the atlas, pixels: a place once placed
        float xoff = 0, yoff = 0;              // from the pen on the baseline to the top left
        float advance = 0;
        bool placed = false;
    };
    struct Atlas {
        int pixelSize = 0;
        int width = 0;
        int height = 0;        // the rows its placed glyphs fill
        float ascent = 0.0f;   // pixels above the baseline
        float descent = 0.0f;  // pixels below it (positive)
        float scale = 0.0f;    // font units to pixels
        std::vector<Glyph> glyphs;
        int penX = 1, penY = 1;  // where the next glyph goes
        unsigned texture = 0;    // set by whoever uploads it
        int textureHeight = 0;
        const Glyph& glyph(char32_t c) const;
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False, with a warning in the log, when the file is missing or not a font.
    [[nodiscard]] bool load(const std::filesystem::path& file);
    bool loaded() const { return !data_.empty(); }
    // The sizes atlases are baked at: baking takes milliseconds, so a label whose size
    // follows a distance or an animation must not bake one per size it passes through.
    static constexpr int bakedSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 96, 128, 160};
    static int bakedSize(int pixelSize);

    // The atlas that draws `pixelSize`, with every glyph's measures; null when no font is loaded.
    Atlas* atlas(int pixelSize);
    // Gives the glyph of `c` its place in the atlas the first time; true then, and the glyph
    // still has to reach whatever draws the atlas.
    bool place(Atlas& atlas, char32_t c);
    // The coverage of a placed glyph with an empty pixel around it, row by row:
    // (x1 - x0 + 2) by (y1 - y0 + 2), to go at (x0 - 1, y0 - 1).
    std::vector<unsigned char> bitmap(const Atlas& atlas, char32_t c) const;
    // Pixels wide at `pixelSize`.
    float width(std::string_view utf8, int pixelSize);
    std::map<int, Atlas>& atlases() { return atlases_; }

    static constexpr const char* defaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

private:
    std::vector<unsigned char> data_;
    std::map<int, Atlas> atlases_;
};

// The next code point of a UTF-8 text; bad bytes read as '?'.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace present
