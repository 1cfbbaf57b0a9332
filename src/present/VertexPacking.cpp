/*
 * Turns a mesh's vertices into one interleaved byte buffer. packVertices first settles the texture
 * coordinates' format for the whole mesh, which fixes the stride, then copies each vertex in, with
 * packTint making its colour word; unpackTint reverses that word.
 */
#include "present/VertexPacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/packing.hpp>

namespace present {

std::uint32_t packTint(engine::Vec3 tint) {
    engine::Vec3 t = glm::clamp(tint, engine::Vec3(0.0f), engine::Vec3(maxTint));
    // the smallest power of two that holds the brightest channel keeps the most bits
    const float top = std::max({t.r, t.g, t.b});
    // A brightest channel of 1.5 gives e = 1 and a scale of 511.5, so it is stored as 767 and
    // reads back as 767 * 2 / 1023, about 1.4995.
    std::uint32_t e = 0;
    while (e < 3 && top > static_cast<float>(1u << e)) ++e;
    const float scale = 1023.0f / static_cast<float>(1u << e);
    auto channel = [&](float c) {
        return std::min(1023u, static_cast<std::uint32_t>(std::lround(c * scale)));
    };
    return channel(t.r) | channel(t.g) << 10 | channel(t.b) << 20 | e << 30;
}

engine::Vec3 unpackTint(std::uint32_t p) {
    engine::Vec3 c(static_cast<float>(p & 1023u), static_cast<float>(p >> 10 & 1023u),
                   static_cast<float>(p >> 20 & 1023u));
    return c * (std::exp2(static_cast<float>(p >> 30)) / 1023.0f);
}

PackedVertices packVertices(const std::vector<engine::Vertex>& vertices, bool uv) {
    PackedVertices out;
    // One coordinate past the reach turns the whole mesh to floats, since its vertices share one
    // stride: 20 bytes without uv, 24 with halves, 28 with floats.
    out.halfUv = uv && std::all_of(vertices.begin(), vertices.end(), [](const engine::Vertex& v) {
                     return std::abs(v.uv.x) <= halfUvReach && std::abs(v.uv.y) <= halfUvReach;
                 });
    out.stride = PackedVertices::uv + (!uv ? 0 : out.halfUv ? 4 : 8);
    out.bytes.resize(vertices.size() * static_cast<std::size_t>(out.stride));
    std::byte* at = out.bytes.data();
    auto put = [](std::byte* to, const auto& value) { std::memcpy(to, &value, sizeof value); };
    for (const engine::Vertex& v : vertices) {
        put(at + PackedVertices::position, v.position);
        put(at + PackedVertices::normal, glm::packSnorm3x10_1x2(engine::Vec4(v.normal, 0.0f)));
        put(at + PackedVertices::tint, packTint(v.color));
        if (out.halfUv)
            put(at + PackedVertices::uv, glm::packHalf2x16(v.uv));
        else if (uv)
            put(at + PackedVertices::uv, v.uv);
        at += out.stride;
    }
    return out;
}

}  // namespace present
