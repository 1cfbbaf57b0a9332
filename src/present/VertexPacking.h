#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"

namespace present {

// A mesh's vertices as the GPU reads them. The software rasteriser keeps its own copy of every
// buffer for the whole race, so each vertex is packed as tight as its looks allow: position in
// floats, normal in 10 bits an axis, tint in 10 bits a channel with a shared power of two, uv in
// half floats where the whole mesh's texture coordinates are small enough to keep their
// precision, in floats otherwise (the road and the ground run their textures over kilometres).
struct PackedVertices {
    std::vector<std::byte> bytes;
    int stride = 0;
    bool halfUv = false;
    // byte offsets in each vertex
    static constexpr int position = 0, normal = 12, tint = 16, uv = 20;
};

// The largest texture coordinate, either way, that half floats still hold to a thousandth. A
// material's textureScale multiplies that error: a texture repeated often over a mesh puts the
// repeats in the mesh's coordinates, which are then large enough to stay floats.
constexpr float halfUvReach = 2.0f;
// Tints are clamped to [0, maxTint]: 10 bits of red, green and blue times 2^e, e in 0..3.
constexpr float maxTint = 8.0f;

// Without `uv` the vertices end where it would start: the shader works it out.
PackedVertices packVertices(const std::vector<engine::Vertex>& vertices, bool uv = true);
std::uint32_t packTint(engine::Vec3 tint);
// What the world's vertex shader makes of a packed tint.
engine::Vec3 unpackTint(std::uint32_t packed);

}  // namespace present
