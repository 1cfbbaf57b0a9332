/*
 * Round-trips tints and whole vertices through the packing code and compares what comes back with
 * the source, allowing only the error that each packed format brings. Tints go straight from
 * packTint to unpackTint, while the vertex tests read the raw bytes at the stride and member
 * offsets that PackedVertices gives. Stride and size are checked too, since a reader of the buffer
 * depends on both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/packing.hpp>

#include "present/VertexPacking.h"

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(PackTint, KeepsEveryTintUpToEightWithinAThousandthOfItsPowerOfTwo) {
    struct Case {
        Vec3 tint;
        float step;  // the power of two the brightest channel needs, over 1023
    };
    const Case cases[] = {
        {Vec3(0.0f), 1.0f / 1023},
        {Vec3(0.04f, 0.5f, 1.0f), 1.0f / 1023},
        {Vec3(0.12f, 0.12f, 0.12f), 1.0f / 1023},
        {Vec3(1.02f, 0.3f, 0.01f), 2.0f / 1023},  // just past 1 takes the next power
        {Vec3(5.7f, 2.1f, 0.6f), 8.0f / 1023},    // a banded tyre wall in the level's colour
        {Vec3(8.0f), 8.0f / 1023},
    };
    for (const Case& c : cases) {
        Vec3 back = present::unpackTint(present::packTint(c.tint));
        // Rounding to the nearest step is off by at most half of it, and 1e-6 covers float
        // arithmetic. For 5.7 the power is 8, so the step is about 0.0078 and the tolerance about
        // 0.0039.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], c.tint[k], 0.5f * c.step + 1e-6f) << c.tint[k];
    }
}

TEST(PackTint, ClampsWhatTheTenBitsCannotHold) {
    // The comparison is exact, so both ends of the range must come back without rounding error.
    EXPECT_EQ(present::unpackTint(present::packTint(Vec3(-1.0f, 20.0f, 9.0f))), Vec3(0.0f, 8.0f, 8.0f));
}

// The uv takes four bytes as two halves or eight as two floats, so halfUv must be consulted before
// reading. Copying with memcpy avoids reading a typed object through a byte pointer.
Vec2 uvOf(const present::PackedVertices& p, std::size_t i) {
    const std::byte* at =
        p.bytes.data() + i * static_cast<std::size_t>(p.stride) + present::PackedVertices::uv;
    if (!p.halfUv) {
        Vec2 uv;
        std::memcpy(&uv, at, sizeof uv);
        return uv;
    }
    std::uint32_t half;
    std::memcpy(&half, at, sizeof half);
    return glm::unpackHalf2x16(half);
}

TEST(PackVertices, TakesHalfFloatUvOnlyWhenTheWholeMeshKeepsItsPrecision) {
    struct Case {
        std::vector<Vec2> uvs;
        bool halfUv;
    };
    // Halves between 1 and 2 are 1/1024 apart, but near 238.889 they are 1/8 apart, far too coarse
    // for a uv. The last case shows that the limit of 2 holds for negative values too.
    const Case cases[] = {
        {{Vec2(0.0f), Vec2(1.0f, 0.333f), Vec2(-2.0f, 1.999f)}, true},
        // one vertex of the road or the ground far from the origin keeps the mesh in floats
        {{Vec2(0.0f), Vec2(0.5f), Vec2(0.25f, 238.889f)}, false},
        {{Vec2(-2.01f, 0.0f)}, false},
    };
    for (const Case& c : cases) {
        std::vector<engine::Vertex> vertices;
        for (Vec2 uv : c.uvs) vertices.emplace_back(Vec3(1.0f, 2.0f, 3.0f), Vec3(0, 1, 0), uv);
        const present::PackedVertices p = present::packVertices(vertices);
        ASSERT_EQ(p.halfUv, c.halfUv);
        EXPECT_EQ(p.stride, c.halfUv ? 24 : 28);
        // Stops the test before uvOf could read past a short buffer.
        ASSERT_EQ(p.bytes.size(), vertices.size() * static_cast<std::size_t>(p.stride));
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            Vec2 uv = uvOf(p, i);
            // Floats must come back unchanged, hence no tolerance.
            float tolerance = c.halfUv ? 1.0f / 1024 : 0.0f;
            EXPECT_NEAR(uv.x, c.uvs[i].x, tolerance);
            EXPECT_NEAR(uv.y, c.uvs[i].y, tolerance);
        }
    }
}

// With its uv worked out by the shader, a vertex ends where the uv would start.
TEST(PackVertices, PutsEachVertexsPositionNormalAndTintAtItsOwnStrideWithOrWithoutItsUv) {
    // Both uvs fit in halves, so the stride with uv is 24. The two vertices differ, so reading the
    // second at a wrong stride would show.
    std::vector<engine::Vertex> vertices{{Vec3(1.0f, -2.0f, 3.5f), Vec3(1, 0, 0), Vec2(0.5f), Vec3(0.25f)},
                                         {Vec3(-7.0f, 0.0f, 9.0f), Vec3(0, 0, -1), Vec2(0.0f), Vec3(3.0f)}};
    for (bool uv : {true, false}) {
        SCOPED_TRACE(uv ? "with uv" : "without uv");
        const present::PackedVertices p = present::packVertices(vertices, uv);
        EXPECT_EQ(p.stride, uv ? 24 : present::PackedVertices::uv);
        ASSERT_EQ(p.bytes.size(), vertices.size() * static_cast<std::size_t>(p.stride));
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const std::byte* at = p.bytes.data() + i * static_cast<std::size_t>(p.stride);
            Vec3 position;
            std::uint32_t normal, tint;
            std::memcpy(&position, at + present::PackedVertices::position, sizeof position);
            std::memcpy(&normal, at + present::PackedVertices::normal, sizeof normal);
            std::memcpy(&tint, at + present::PackedVertices::tint, sizeof tint);
            EXPECT_EQ(position, vertices[i].position);
            // The conversion to Vec3 drops the two-bit fourth component.
            Vec3 n(glm::unpackSnorm3x10_1x2(normal));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], vertices[i].normal[k], 1.0f / 511);
            // A tint of 3 needs the power 4, and half of its 4/1023 step is 2/1023.
            EXPECT_NEAR(present::unpackTint(tint).r, vertices[i].color.r, 2.0f / 1023);
        }
    }
}

}  // namespace
