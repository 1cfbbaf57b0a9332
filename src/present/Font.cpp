#include "present/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace present {

const Font::Glyph& Font::Atlas::glyph(char32_t c) const {
    if (c < static_cast<char32_t>(firstChar) || c >= static_cast<char32_t>(firstChar + charCount)) c = U'?';
    return glyphs[c - firstChar];
}

namespace {

// How many rows of a `width` wide bitmap stbtt_BakeFontBitmap fills, by its own rule: glyphs
// left to right a pixel apart, a new row under the tallest when one does not fit.
int bakedRows(const stbtt_fontinfo& info, float scale, int width) {
    int x = 1, y = 1, bottom = 1;
    for (int c = Font::firstChar; c < Font::firstChar + Font::charCount; ++c) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, stbtt_FindGlyphIndex(&info, c), scale, scale, &x0, &y0, &x1, &y1);
        if (x + (x1 - x0) + 1 >= width) y = bottom, x = 1;
        x += x1 - x0 + 1;
        bottom = std::max(bottom, y + (y1 - y0) + 1);
    }
    return bottom;
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

bool Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() ||
        stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) == 0) {
        engine::log::warning("Cannot read the font " + file.string() + "; texts are not drawn");
        return false;
    }
    data_ = std::move(bytes);
    atlases_.clear();
    return true;
}

int Font::bakedSize(int pixelSize) {
    // Scaling down keeps glyphs sharper than scaling up.
    for (int size : bakedSizes)
        if (size >= pixelSize) return size;
    return bakedSizes[std::size(bakedSizes) - 1];
}

Font::Atlas* Font::atlas(int pixelSize) {
    if (!loaded()) return nullptr;
    pixelSize = bakedSize(pixelSize);
    if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return &it->second;

    Atlas a;
    a.pixelSize = pixelSize;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), 0);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    std::vector<stbtt_bakedchar> baked(charCount);
    auto bake = [&](int width, int height) {
        a.width = width;
        a.height = height;
        a.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        return stbtt_BakeFontBitmap(data_.data(), 0, static_cast<float>(pixelSize), a.pixels.data(), width,
                                    height, firstChar, charCount, baked.data()) > 0;
    };
    // The narrowest square that holds every glyph, cut to the rows they fill: the big sizes
    // would leave half their square empty, and the texture made from it stays for the run.
    int side = 128;
    while (side < 4096 && bakedRows(info, scale, side) >= side) side *= 2;
    if (!bake(side, bakedRows(info, scale, side) + 1))
        for (side = 128; side <= 4096 && !bake(side, side); side *= 2) {
        }
    a.ascent = static_cast<float>(ascent) * scale;
    a.descent = -static_cast<float>(descent) * scale;
    for (const stbtt_bakedchar& b : baked)
        a.glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                            static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
    return &atlases_.emplace(pixelSize, std::move(a)).first->second;
}

float Font::width(std::string_view text, int pixelSize) {
    Atlas* a = atlas(pixelSize);
    if (!a) return 0.0f;
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size();) w += a->glyph(nextCodePoint(text, i)).advance;
    return w * static_cast<float>(pixelSize) / static_cast<float>(a->pixelSize);
}

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return U'?';
    }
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
