/*
 * Builds a height grid from a road's centre line and answers height, normal, surface and ray
 * queries on it. The constructor sizes the lattice, marks the tiles near the road, finds the
 * nearest centre sample for the vertices there, then computes and stores heights tile by tile.
 * Queries go through cellAt, which clamps a world point into a cell, and then work on the triangle
 * it falls in. Heights and road distances share one lattice, so the same cell arithmetic serves
 * both. A default-built terrain holds no values and reads as flat sand at height 0.
 */
#include "vehicle/Terrain.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using engine::Vec3;

namespace {
constexpr float farAway = 1e6f;
constexpr float twoPi = 6.2831853f;
}  // namespace

// The three weights add up to 1, so the result stays within plus or minus `amplitude`. It depends
// on its arguments alone, which lets the road shaping in Track.cpp ask for the same hills before a
// terrain exists.
float Terrain::rolling(float x, float z, float amplitude, float wavelength) {
    if (amplitude == 0.0f) return 0.0f;
    float k = twoPi / std::max(wavelength, 1.0f);
    // three waves at odd angles and lengths never line up into a visible pattern
    return amplitude *
           (0.5f * std::sin(k * x + 0.7f) * std::cos(k * z / 1.3f) +
            0.3f * std::sin(k * (x + z) / 0.6f + 1.9f) + 0.2f * std::cos(k * (x - 0.5f * z) / 0.45f));
}

// Tile counts round up: 17 vertices take two tiles. tiles_ is sized from tilesX_ and tilesZ_, so
// it has to stay declared after them.
Terrain::VertexValues::VertexValues(int countX, int countZ, float fill)
    : countX_(countX),
      countZ_(countZ),
      tilesX_((countX + tile - 1) / tile),
      tilesZ_((countZ + tile - 1) / tile),
      fill_(fill),
      tiles_(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesZ_)) {}

void Terrain::VertexValues::reserve(std::size_t exactTiles, std::size_t smoothTiles) {
    exact_.reserve(exactTiles * tile * tile);
    steps_.reserve(smoothTiles * tile * tile);
}

// `values` keeps a row stride of `tile` even where the lattice ends inside the tile; w and h limit
// the reading to real vertices.
void Terrain::VertexValues::setTile(int tx, int tz, const float* values, bool smooth) {
    const int w = std::min(tile, countX_ - tx * tile), h = std::min(tile, countZ_ - tz * tile);
    float lo = values[0], hi = values[0];
    for (int k = 0; k < h; ++k)
        for (int i = 0; i < w; ++i) {
            lo = std::min(lo, values[k * tile + i]);
            hi = std::max(hi, values[k * tile + i]);
        }
    Tile& t = tiles_[static_cast<std::size_t>(tz * tilesX_ + tx)];
    // Steps are 16-bit, so the spread must stay under 65535 steps of 1/4096 m, just short of 16 m.
    // A taller tile is stored exactly even when smooth was asked for.
    t.smooth = smooth && (hi - lo) / step < 65535.0f;
    t.base = lo;
    t.at = static_cast<std::int32_t>(t.smooth ? steps_.size() : exact_.size());
    for (int k = 0; k < tile; ++k)
        for (int i = 0; i < tile; ++i) {
            // Padding keeps each block at the full 256 entries, so a lookup needs no special case
            // for edge tiles.
            float v = k < h && i < w ? values[k * tile + i] : lo;
            if (t.smooth)
                steps_.push_back(static_cast<std::uint16_t>(std::lround((v - lo) / step)));
            else
                exact_.push_back(v);
        }
}

// There is no bounds check: x and z must lie on the lattice. Vertex (18, 3) is in tile column 1
// and reads entry at + 3 * 16 + 2 = at + 50.
float Terrain::VertexValues::operator()(int x, int z) const {
    const Tile& t = tiles_[static_cast<std::size_t>((z / tile) * tilesX_ + x / tile)];
    if (t.at < 0) return fill_;
    std::size_t k = static_cast<std::size_t>(t.at + (z % tile) * tile + x % tile);
    return t.smooth ? t.base + static_cast<float>(steps_[k]) * step : exact_[k];
}

std::size_t Terrain::VertexValues::bytes() const {
    return tiles_.capacity() * sizeof(Tile) + exact_.capacity() * sizeof(float) +
           steps_.capacity() * sizeof(std::uint16_t);
}

// Needs one crossSlope entry per centre sample and treats the centre line as a closed loop.
// Without samples the grid surrounds the origin and holds open ground alone.
Terrain::Terrain(const Shape& s) : roadHalfWidth_(s.roadHalfWidth) {
    const std::size_t n = s.centre.size();
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 c = s.centre[i];
        minX = i == 0 ? c.x : std::min(minX, c.x);
        maxX = i == 0 ? c.x : std::max(maxX, c.x);
        minZ = i == 0 ? c.z : std::min(minZ, c.z);
        maxZ = i == 0 ? c.z : std::max(maxZ, c.z);
    }
    Grid& g = grid_;
    g.cell = s.cell;
    // The origin snaps down to a multiple of the cell. With minX -13, maxX 13, margin 80 and cell
    // 2 it is -94; ceil(187 / 2) = 94 cells plus the closing vertex make 95 vertices, the last at
    // 94.
    g.originX = std::floor((minX - s.margin) / g.cell) * g.cell;
    g.originZ = std::floor((minZ - s.margin) / g.cell) * g.cell;
    g.countX = static_cast<int>(std::ceil((maxX + s.margin - g.originX) / g.cell)) + 1;
    g.countZ = static_cast<int>(std::ceil((maxZ + s.margin - g.originZ) / g.cell)) + 1;
    g.heights = VertexValues(g.countX, g.countZ, 0.0f);
    g.roadDistance = VertexValues(g.countX, g.countZ, farAway);
    constexpr int side = VertexValues::tile;
    const int tilesX = g.heights.tilesX(), tilesZ = g.heights.tilesZ();

    // The vertices within reach of a centre line sample, as a box of the lattice.
    const float reach = s.flatHalfWidth + s.blend;
    struct Box {
        int x0, x1, z0, z1;
    };
    auto reachOf = [&](Vec3 c) {
        return Box{std::max(0, static_cast<int>(std::floor((c.x - reach - g.originX) / g.cell))),
                   std::min(g.countX - 1, static_cast<int>(std::ceil((c.x + reach - g.originX) / g.cell))),
                   std::max(0, static_cast<int>(std::floor((c.z - reach - g.originZ) / g.cell))),
                   std::min(g.countZ - 1, static_cast<int>(std::ceil((c.z + reach - g.originZ) / g.cell)))};
    };
    // the tiles the road shapes, numbered as met; only their vertices look for the road
    std::vector<int> roadTile(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesZ), -1);
    int roadTiles = 0;
    for (const Vec3& c : s.centre) {
        Box b = reachOf(c);
        for (int tz = b.z0 / side; tz <= b.z1 / side; ++tz)
            for (int tx = b.x0 / side; tx <= b.x1 / side; ++tx) {
                int& t = roadTile[static_cast<std::size_t>(tz * tilesX + tx)];
                if (t < 0) t = roadTiles++;
            }
    }
    // Index of a vertex in the compact arrays that cover road tiles alone. Its tile must already
    // be numbered: a -1 would turn into a huge index.
    auto slot = [&](int x, int z) {
        return static_cast<std::size_t>(roadTile[static_cast<std::size_t>((z / side) * tilesX + x / side)]) *
                   side * side +
               static_cast<std::size_t>((z % side) * side + x % side);
    };

    // the nearest centre line sample of every vertex near the road
    const std::size_t kept = static_cast<std::size_t>(roadTiles) * side * side;
    std::vector<int> nearest(kept, -1);
    std::vector<float> nearest2(kept, farAway);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 c = s.centre[i];
        Box b = reachOf(c);
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x) {
                float dx = g.originX + g.cell * static_cast<float>(x) - c.x;
                float dz = g.originZ + g.cell * static_cast<float>(z) - c.z;
                float d2 = dx * dx + dz * dz;
                std::size_t k = slot(x, z);
                // Strictly less, so of two equally near samples the earlier one stays. A vertex in
                // a road tile that no sample's box covers keeps -1 and becomes open ground.
                if (d2 < nearest2[k]) {
                    nearest2[k] = d2;
                    nearest[k] = static_cast<int>(i);
                }
            }
    }
    nearest2 = {};
    const auto roadTileCount = static_cast<std::size_t>(roadTiles);
    g.heights.reserve(roadTileCount, roadTile.size() - roadTileCount);
    g.roadDistance.reserve(roadTileCount, 0);

    // One vertex's height and distance from the road, given its nearest sample.
    auto shape = [&](int x, int z, int near, float& height, float& distance) {
        Vec3 v(g.originX + g.cell * static_cast<float>(x), 0.0f, g.originZ + g.cell * static_cast<float>(z));
        float open = rolling(v.x, v.z, s.hills, s.hillLength);
        height = open;
        distance = farAway;
        if (near < 0) return;
        // the piece of centre line between the nearest sample and the neighbour the
        // vertex lies towards, so heights run smoothly along the road
        std::size_t i = static_cast<std::size_t>(near);
        std::size_t next = (i + 1) % n, prev = (i + n - 1) % n;
        Vec3 ahead = s.centre[next] - s.centre[i];
        ahead.y = 0.0f;
        bool forward = glm::dot(Vec3(v.x - s.centre[i].x, 0.0f, v.z - s.centre[i].z), ahead) >= 0.0f;
        std::size_t a = forward ? i : prev, b = forward ? next : i;
        Vec3 seg = s.centre[b] - s.centre[a];
        seg.y = 0.0f;
        float len2 = std::max(glm::dot(seg, seg), 1e-6f);
        Vec3 fromA(v.x - s.centre[a].x, 0.0f, v.z - s.centre[a].z);
        float t = std::clamp(glm::dot(fromA, seg) / len2, 0.0f, 1.0f);
        Vec3 p = glm::mix(s.centre[a], s.centre[b], t);
        float slope = glm::mix(s.crossSlope[a], s.crossSlope[b], t);
        Vec3 dir = seg / std::sqrt(len2);
        // A quarter turn of the direction: heading +z gives right = +x, the side towards which a
        // positive cross slope climbs.
        Vec3 right(dir.z, 0.0f, -dir.x);
        Vec3 off(v.x - p.x, 0.0f, v.z - p.z);
        float lateral = glm::dot(off, right);
        distance = glm::length(off);
        float plane = p.y + slope * lateral;
        height = plane;
        if (distance > s.flatHalfWidth) {
            // Smoothstep from the road's plane to the open ground. With flatHalfWidth 12 and blend
            // 20, a distance of 17 gives u = 0.25 and a weight of 0.156. From 32 m on u is 1, so
            // the box corners beyond reach meet the open ground without a step.
            float u = std::min((distance - s.flatHalfWidth) / std::max(s.blend, 1e-3f), 1.0f);
            height = glm::mix(plane, open, u * u * (3.0f - 2.0f * u));
        }
    };

    minHeight_ = farAway;
    maxHeight_ = -farAway;
    float heights[side * side], distances[side * side];
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            const bool road = roadTile[static_cast<std::size_t>(tz * tilesX + tx)] >= 0;
            const int w = std::min(side, g.countX - tx * side), h = std::min(side, g.countZ - tz * side);
            for (int k = 0; k < h; ++k)
                for (int i = 0; i < w; ++i) {
                    int x = tx * side + i, z = tz * side + k;
                    shape(x, z, road ? nearest[slot(x, z)] : -1, heights[k * side + i],
                          distances[k * side + i]);
                }
            // Road tiles keep exact heights, the others ask for the compact form. roadDistance is
            // set for road tiles alone and reads as farAway elsewhere.
            g.heights.setTile(tx, tz, heights, !road);
            if (road) g.roadDistance.setTile(tx, tz, distances, false);
            // the bounds of what is kept, which Bullet's field is centred on
            for (int k = 0; k < h; ++k)
                for (int i = 0; i < w; ++i) {
                    float v = g.heights(tx * side + i, tz * side + k);
                    minHeight_ = std::min(minHeight_, v);
                    maxHeight_ = std::max(maxHeight_, v);
                }
        }
}

Terrain::Cell Terrain::cellAt(const VertexValues& values, float x, float z) const {
    float fx = std::clamp((x - grid_.originX) / grid_.cell, 0.0f, static_cast<float>(grid_.countX - 1));
    float fz = std::clamp((z - grid_.originZ) / grid_.cell, 0.0f, static_cast<float>(grid_.countZ - 1));
    // Stopping at count - 2 keeps the +1 corners on the lattice; a point on the far edge gets u or
    // v = 1 in the last cell.
    int ix = std::min(static_cast<int>(fx), grid_.countX - 2);
    int iz = std::min(static_cast<int>(fz), grid_.countZ - 2);
    return {values(ix, iz),         values(ix + 1, iz),          values(ix, iz + 1),
            values(ix + 1, iz + 1), fx - static_cast<float>(ix), fz - static_cast<float>(iz)};
}

float Terrain::at(const VertexValues& values, float x, float z) const {
    if (values.empty()) return 0.0f;
    Cell c = cellAt(values, x, z);
    // Each triangle interpolates from its right-angled corner, and both formulas agree on the
    // diagonal. With h10 = h01 = 1 and the other two 0, the point (0.75, 0.75) gives 0 + 0.25 +
    // 0.25 = 0.5.
    if (c.u + c.v <= 1.0f) return c.h00 + c.u * (c.h10 - c.h00) + c.v * (c.h01 - c.h00);
    return c.h11 + (1.0f - c.u) * (c.h01 - c.h11) + (1.0f - c.v) * (c.h10 - c.h11);
}

float Terrain::height(float x, float z) const { return at(grid_.heights, x, z); }

float Terrain::roadDistance(float x, float z) const {
    return grid_.roadDistance.empty() ? farAway : at(grid_.roadDistance, x, z);
}

Surface Terrain::surface(float x, float z) const {
    return roadDistance(x, z) <= roadHalfWidth_ ? Surface::road : Surface::sand;
}

Vec3 Terrain::normal(float x, float z) const {
    if (grid_.heights.empty()) return Vec3(0, 1, 0);
    Cell c = cellAt(grid_.heights, x, z);
    // Must split the cell as at() does, or normals and heights would disagree. A rise of 1 m along
    // x over a 2 m cell gives (-1, 2, 0) before normalizing.
    bool lower = c.u + c.v <= 1.0f;
    float dx = lower ? c.h10 - c.h00 : c.h11 - c.h01;
    float dz = lower ? c.h01 - c.h00 : c.h11 - c.h10;
    return glm::normalize(Vec3(-dx, grid_.cell, -dz));
}

// `fraction`, `hit` and `hitNormal` are written on a hit alone. A start exactly on the ground does
// not count as inside it.
bool Terrain::raycast(Vec3 from, Vec3 to, float& fraction, Vec3& hit, Vec3& hitNormal) const {
    auto above = [&](float t) {
        Vec3 p = glm::mix(from, to, t);
        return p.y - height(p.x, p.z);
    };
    if (above(0.0f) < 0.0f) return false;  // starts inside the ground
    // Wheel rays are about a metre long and the grid's cells two: four steps cannot step
    // over a rise, and halving the last one finds the contact to a fraction of a millimetre.
    constexpr int steps = 4;
    float lo = 0.0f;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        if (above(t) > 0.0f) {
            lo = t;
            continue;
        }
        float hi = t;
        // hi stays on or below the ground throughout. Twelve halvings of a quarter leave 1/16384
        // of the segment between lo and hi.
        for (int k = 0; k < 12; ++k) {
            float mid = 0.5f * (lo + hi);
            (above(mid) > 0.0f ? lo : hi) = mid;
        }
        fraction = hi;
        hit = glm::mix(from, to, hi);
        // The point at hi may lie slightly under the surface, so it is lifted onto it.
        hit.y = height(hit.x, hit.z);
        hitNormal = normal(hit.x, hit.z);
        return true;
    }
    return false;
}

}  // namespace vehicle
