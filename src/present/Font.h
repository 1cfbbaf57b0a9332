#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace present {

// A TrueType font baked into greyscale atlases of a few fixed pixel sizes, on demand; any
// other size is drawn from the next larger one, scaled down. Covers Latin-1; other
// characters show as '?'.
class Font {
public:
    static constexpr int firstChar = 32;
    static constexpr int charCount = 224;

    struct Glyph {
        float x0, y0, x1, y1;  // in the atlas, pixels
        float xoff, yoff;      // from the pen on the baseline to the top left
        float advance;
    };
    struct Atlas {
        int pixelSize = 0;
        int width = 0;
        int height = 0;
        float ascent = 0.0f;   // pixels above the baseline
        float descent = 0.0f;  // pixels below it (positive)
        std::vector<unsigned char> pixels;
        std::vector<Glyph> glyphs;
        unsigned texture = 0;  // set by whoever uploads it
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

    // The atlas that draws `pixelSize`; null when no font is loaded.
    Atlas* atlas(int pixelSize);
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
