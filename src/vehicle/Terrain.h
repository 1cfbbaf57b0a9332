#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace vehicle {

enum class Surface { road, sand };

// The ground the trucks drive on: heights on a square grid, each cell split into two
// triangles along the diagonal from its (x+1, z) corner to its (x, z+1) corner, the same
// way Bullet's height field splits it, so what the game asks here is what the trucks hit.
// Outside the grid the ground continues at the height of the nearest edge.
class Terrain {
public:
    // Values at the lattice's vertices, read as one array row by row along x, kept in square
    // tiles: a tile never set reads as the fill value throughout; one kept "smooth" whose
    // values lie within 16 m of each other as steps of 1/4096 m above its lowest (two bytes a
    // vertex instead of four); any other exactly.
    class VertexValues {
    public:
        static constexpr int tile = 16;  // vertices along a tile's side

        VertexValues() = default;
        VertexValues(int countX, int countZ, float fill);
        int tilesX() const { return tilesX_; }
        int tilesZ() const { return tilesZ_; }
        // room for this many tiles of each kind, so that setting them never copies the rest
        void reserve(std::size_t exactTiles, std::size_t smoothTiles);
        // tile * tile values row by row; those past the lattice's far edges are not kept
        void setTile(int tx, int tz, const float* values, bool smooth);

        float operator()(int x, int z) const;
        float operator[](std::size_t k) const {
            return (*this)(static_cast<int>(k % static_cast<std::size_t>(countX_)),
                           static_cast<int>(k / static_cast<std::size_t>(countX_)));
        }
        std::size_t size() const {
            return static_cast<std::size_t>(countX_) * static_cast<std::size_t>(countZ_);
        }
        bool empty() const { return size() == 0; }
        std::size_t bytes() const;  // held for the values

    private:
        struct Tile {
            std::int32_t at = -1;  // first value in exact_ or steps_; -1: not set
            bool smooth = false;
            float base = 0.0f;
        };
        static constexpr float step = 1.0f / 4096.0f;
        int countX_ = 0, countZ_ = 0, tilesX_ = 0, tilesZ_ = 0;
        float fill_ = 0.0f;
        std::vector<Tile> tiles_;
        std::vector<float> exact_;
        std::vector<std::uint16_t> steps_;
    };

    struct Grid {
        float originX = 0.0f;  // world position of vertex (0, 0)
        float originZ = 0.0f;
        float cell = 2.0f;  // metres between vertices
        int countX = 2;
        int countZ = 2;
        // Exact within reach of the road, where the trucks drive; in the open desert past
        // it, smooth rolling hills no truck reaches, an eighth of a millimetre at most away.
        VertexValues heights;
        // metres from the road's centre line at each vertex (large far from the road),
        // kept only within reach of it
        VertexValues roadDistance;
    };

    // How the road shapes the ground: centre line samples (their y is the road height),
    // the cross slope of each sample (height gained per metre to the right), the road's
    // half width, the half width that lies in the road's plane (road, sand, barriers), and
    // the rolling ground the road blends into beyond it.
    struct Shape {
        std::vector<engine::Vec3> centre;
        std::vector<float> crossSlope;
        float roadHalfWidth = 7.0f;
        float flatHalfWidth = 12.0f;
        float blend = 20.0f;  // metres over which the road's plane meets the open ground
        float hills = 0.0f;   // amplitude of the open ground, metres
        float hillLength = 140.0f;
        float margin = 80.0f;  // grid beyond the road on every side
        float cell = 2.0f;
    };

    Terrain() = default;
    explicit Terrain(const Shape& shape);

    // The open ground away from any road: gentle rolling hills, the same on every run.
    static float rolling(float x, float z, float amplitude, float wavelength);

    float height(float x, float z) const;
    engine::Vec3 normal(float x, float z) const;  // unit, up-facing
    Surface surface(float x, float z) const;
    float roadDistance(float x, float z) const;
    // First point where the segment from `from` to `to` meets the ground, if it does.
    bool raycast(engine::Vec3 from, engine::Vec3 to, float& fraction, engine::Vec3& hit,
                 engine::Vec3& hitNormal) const;

    const Grid& grid() const { return grid_; }
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }
    float roadHalfWidth() const { return roadHalfWidth_; }

private:
    // The cell holding a world point (clamped to the grid): its corner values and the
    // point's place (u, v) inside it.
    struct Cell {
        float h00, h10, h01, h11, u, v;
    };
    Cell cellAt(const VertexValues& values, float x, float z) const;
    float at(const VertexValues& values, float x, float z) const;

    Grid grid_;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    float roadHalfWidth_ = 7.0f;
};

}  // namespace vehicle
