// Draws the game's icon: a truck in silhouette against a desert sunset, kicking up dust.
// make_icon SIZE FILE.png writes one square RGBA PNG; dist/icons/ holds the committed sizes.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a;
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints `top` over `under` with its own alpha.
Colour over(Colour under, Colour top) {
    float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

Colour hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

bool inCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Rectangle with corners rounded by `r`.
bool inRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float qx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
    float qy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
}

// The colour at (x, y) of the unit square, y pointing down.
Colour sample(float x, float y) {
    if (!inRoundedBox(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f)) return {0, 0, 0, 0};
    const float horizon = 0.64f;
    Colour c = mix(hex(0x3b2a5a), hex(0xf08a3c), std::clamp(y / horizon, 0.0f, 1.0f));
    if (inCircle(x, y, 0.56f, 0.5f, 0.24f)) c = mix(hex(0xffe08a), hex(0xffb24a), (y - 0.26f) / 0.48f);
    // two dune lines, the near one darker
    float farDune = horizon - 0.035f * std::sin(x * 7.0f + 0.6f);
    float nearDune = 0.8f + 0.03f * std::sin(x * 5.0f + 2.0f);
    if (y > farDune) c = hex(0xd8914a);
    if (y > nearDune) c = hex(0xb86a32);

    const Colour body = hex(0x2a1c1a);
    // truck: a long body, a cab with a window, two big wheels with sand-coloured hubs
    bool truck = inRoundedBox(x, y, 0.2f, 0.54f, 0.82f, 0.66f, 0.025f) ||
                 inRoundedBox(x, y, 0.52f, 0.42f, 0.74f, 0.56f, 0.04f);
    if (truck) c = body;
    if (inRoundedBox(x, y, 0.58f, 0.46f, 0.7f, 0.53f, 0.015f)) c = hex(0xf6c36a);
    for (float wheel : {0.33f, 0.69f}) {
        if (inCircle(x, y, wheel, 0.69f, 0.1f)) c = body;
        if (inCircle(x, y, wheel, 0.69f, 0.04f)) c = hex(0xd8914a);
        if (inCircle(x, y, wheel, 0.69f, 0.015f)) c = body;
    }
    // dust thrown up behind the rear wheel, thinning out to the left
    const float puffs[][3] = {
        {0.16f, 0.7f, 0.07f}, {0.1f, 0.62f, 0.055f}, {0.2f, 0.6f, 0.045f}, {0.06f, 0.72f, 0.05f}};
    for (const auto& p : puffs)
        if (inCircle(x, y, p[0], p[1], p[2])) c = over(c, hex(0xf2c98e, 0.45f + p[0]));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SIZE FILE.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: SIZE must be 16..1024, not %s\n", argv[1]);
        return 2;
    }
    // 4x4 samples a pixel smooth the edges at every size
    const int grid = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / grid) /
                              static_cast<float>(size);
                    float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / grid) /
                              static_cast<float>(size);
                    Colour c = sample(x, y);
                    sum[0] += c.r * c.a;
                    sum[1] += c.g * c.a;
                    sum[2] += c.b * c.a;
                    sum[3] += c.a;
                }
            }
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                                       static_cast<std::size_t>(px)) *
                                      4];
            float alpha = sum[3] / (grid * grid);
            for (int k = 0; k < 3; ++k) {
                float v = sum[3] > 0.0f ? sum[k] / sum[3] : 0.0f;
                out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    if (!stbi_write_png(argv[2], size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
