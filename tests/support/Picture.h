#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace testing_support {

// A 1280×720 RGBA frame as the game drew it, read by pixel or by box.
struct Picture {
    std::vector<std::uint8_t> rgba;
    static constexpr int width = 1280, height = 720;

    engine::Vec3 at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    engine::Vec3 mean(int x0, int y0, int x1, int y1) const {
        engine::Vec3 sum(0.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += at(x, y);
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

}  // namespace testing_support
