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
    std::vector<stbtt_bakedchar> baked(charCount);
    // Grow the atlas until every glyph fits.
    for (int side = 128; side <= 4096; side *= 2) {
        a.width = side;
        a.height = side;
        a.pixels.assign(static_cast<std::size_t>(side) * side, 0);
        if (stbtt_BakeFontBitmap(data_.data(), 0, static_cast<float>(pixelSize), a.pixels.data(), side, side,
                                 firstChar, charCount, baked.data()) > 0)
            break;
    }
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), 0);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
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
