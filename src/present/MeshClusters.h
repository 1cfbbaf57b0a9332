#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"

namespace present {

// A run of a mesh's triangles that lie close together, with a sphere around them: where the
// sphere is out of view, the run is not drawn. On a software rasteriser every triangle sent
// costs the drawing thread its vertices and its setup, seen or not.
struct MeshCluster {
    int firstIndex = 0, indexCount = 0;
    engine::Vec3 centre{0.0f};
    float radius = 0.0f;
};

// Sorts the triangles of `indices` into square patches across the mesh's two widest axes,
// each patch's triangles in their old order, and returns the patches. A mesh of fewer than
// twice `perCluster` triangles is left as it is and gets none: it is drawn whole.
std::vector<MeshCluster> clusterTriangles(const std::vector<engine::Vertex>& vertices,
                                          std::vector<unsigned>& indices, int perCluster = 384);

}  // namespace present
