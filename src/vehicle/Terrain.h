#pragma once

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
    struct Grid {
        float originX = 0.0f;  // world position of vertex (0, 0)
        float originZ = 0.0f;
        float cell = 2.0f;  // metres between vertices
        int countX = 2;
        int countZ = 2;
        std::vector<float> heights;  // countX * countZ, row by row along x: [z * countX + x]
        // metres from the road's centre line at each vertex (large far from the road)
        std::vector<float> roadDistance;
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
    Cell cellAt(const std::vector<float>& values, float x, float z) const;
    float at(const std::vector<float>& values, float x, float z) const;

    Grid grid_;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    float roadHalfWidth_ = 7.0f;
};

}  // namespace vehicle
