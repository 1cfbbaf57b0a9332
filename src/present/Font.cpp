/*
 * Turns a TrueType file into glyph measures, atlas places and coverage bitmaps. load keeps the
 * file's bytes, atlas measures the characters of one baked size on first request, place then gives
 * a glyph its room, and bitmap draws its pixels. Before place a glyph's corners hold just its
 * size; afterwards they are a position, with the same differences. Characters go through latin1 on
 * the way to a glyph, so the index stays within the table.
 */
#include "present/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace present {

namespace {

char32_t latin1(char32_t c) {
    return c < static_cast<char32_t>(Font::firstChar) ||
                   c >= static_cast<char32_t>(Font::firstChar + Font::charCount)
               ? U'?'
               : c;
}

}  // namespace

const Font::Glyph& Font::Atlas::glyph(char32_t c) const { return glyphs[latin1(c) - firstChar]; }

Font::Font() = default;
Font::~Font() = default;

bool Font::load(const std::filesystem::path& file) {
    // read at its own size: grown a character at a time it would hold a third more
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // Opened at the end, so tellg is the file's size; a failure gives -1, which becomes an empty
    // buffer and ends in the warning below.
    std::vector<unsigned char> bytes(in ? static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()))
                                        : 0u);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    stbtt_fontinfo info;
    if (bytes.empty() ||
        stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) == 0) {
        engine::log::warning("Cannot read the font " + file.string() + "; texts are not drawn");
        return false;
    }
    // Reached only with a readable font: a failed load leaves an earlier font and its atlases in
    // place.
    data_ = std::move(bytes);
    // The old atlases hold the former font's measures. Pointers handed out by atlas end here.
    atlases_.clear();
    return true;
}

int Font::bakedSize(int pixelSize) {
    // Scaling down keeps glyphs sharper than scaling up.
    for (int size : bakedSizes)
        if (size >= pixelSize) return size;
    // Sizes beyond the largest are the exception and get scaled up: 18 is drawn from 20, but 200
    // from 160.
    return bakedSizes[std::size(bakedSizes) - 1];
}

Font::Atlas* Font::atlas(int pixelSize) {
    if (!loaded()) return nullptr;
    pixelSize = bakedSize(pixelSize);
    if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return &it->second;

    Atlas a;
    a.pixelSize = pixelSize;
    // about six glyphs of the size to a row, in the widths textures come in
    a.width = 256;
    while (a.width < 6 * pixelSize && a.width < 2048) a.width *= 2;
    // stbtt_fontinfo points into data_, so one kept across a load would dangle; it is set up anew
    // for each use.
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), 0);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    a.scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    a.ascent = static_cast<float>(ascent) * a.scale;
    // Font files give the descent as a negative number below the baseline; the sign is turned to
    // make it a positive distance.
    a.descent = -static_cast<float>(descent) * a.scale;
    for (int c = firstChar; c < firstChar + charCount; ++c) {
        int g = stbtt_FindGlyphIndex(&info, c);
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
        stbtt_GetGlyphBitmapBox(&info, g, a.scale, a.scale, &x0, &y0, &x1, &y1);
        // the size alone until placed
        a.glyphs.push_back({0.0f, 0.0f, static_cast<float>(x1 - x0), static_cast<float>(y1 - y0),
                            static_cast<float>(x0), static_cast<float>(y0),
                            a.scale * static_cast<float>(advance)});
    }
    // Map nodes do not move, so a pointer to one atlas survives the baking of other sizes.
    return &atlases_.emplace(pixelSize, std::move(a)).first->second;
}

bool Font::place(Atlas& a, char32_t c) {
    Glyph& g = a.glyphs[latin1(c) - firstChar];
    if (g.placed) return false;
    // left to right a pixel apart, a new row under the lowest glyph when one does not fit
    int w = static_cast<int>(g.x1 - g.x0), h = static_cast<int>(g.y1 - g.y0);
    if (a.penX + w + 1 >= a.width) a.penX = 1, a.penY = a.height;
    // A first glyph of 10 by 12 goes to (1, 1)–(11, 13), moves penX to 12 and sets the height to
    // 14. The next one starts at 12 and a new row at 14, each leaving one empty pixel between, so
    // smooth sampling does not pick up a neighbour.
    g.x0 = static_cast<float>(a.penX);
    g.y0 = static_cast<float>(a.penY);
    g.x1 = g.x0 + static_cast<float>(w);
    g.y1 = g.y0 + static_cast<float>(h);
    g.placed = true;
    a.penX += w + 1;
    a.height = std::max({a.height, a.penY + h + 1, 2});
    return true;
}

std::vector<unsigned char> Font::bitmap(const Atlas& a, char32_t c) const {
    const Glyph& g = a.glyph(c);
    int w = static_cast<int>(g.x1 - g.x0), h = static_cast<int>(g.y1 - g.y0);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w + 2) * static_cast<std::size_t>(h + 2), 0);
    if (w > 0 && h > 0 && loaded()) {
        stbtt_fontinfo info;
        stbtt_InitFont(&info, data_.data(), 0);
        // Rows are w + 2 wide, so w + 3 skips the empty top row and one pixel of the next. For w =
        // 10 that is 13: row 1, column 1 in rows of 12.
        stbtt_MakeGlyphBitmap(&info, pixels.data() + w + 3, w, h, w + 2, a.scale, a.scale,
                              stbtt_FindGlyphIndex(&info, static_cast<int>(latin1(c))));
    }
    return pixels;
}

float Font::width(std::string_view text, int pixelSize) {
    Atlas* a = atlas(pixelSize);
    if (!a) return 0.0f;
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size();) w += a->glyph(nextCodePoint(text, i)).advance;
    // Advances are measured at the baked size and scaled to the one asked for: for 18 drawn from
    // 20, by 0.9.
    return w * static_cast<float>(pixelSize) / static_cast<float>(a->pixelSize);
}

// `i` must be inside the text. It moves on by at least one byte whatever is read, so loops over a
// broken text still end.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte and
    // reads as '?'.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return U'?';
    }
    // The mask keeps the lead byte's payload. C3 A9 has one extra byte: C3 & 1F = 3, then 3 << 6 |
    // 29 hex gives E9, the é.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return U'?';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace present
