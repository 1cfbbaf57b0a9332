/*
 * Reorders a mesh's index list so that triangles close in space are also adjacent in the list, and
 * describes each run by its index range and bounding sphere. Triangles are binned by centroid into
 * a grid over the mesh's bounds, sorted by cell, then walked once to write the new list and cut it
 * into clusters. Vertices are only read.
 */
#include "present/MeshClusters.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace present {

std::vector<MeshCluster> clusterTriangles(const std::vector<engine::Vertex>& vertices,
                                          std::vector<unsigned>& indices, int perCluster) {
    const std::size_t triangles = indices.size() / 3;
    // Past this check there are at least two triangles, so reading indices[0] is valid.
    if (perCluster < 1 || triangles < 2 * static_cast<std::size_t>(perCluster)) return {};
    engine::Vec3 lo(vertices[indices[0]].position), hi(lo);
    for (unsigned i : indices) {
        lo = glm::min(lo, vertices[i].position);
        hi = glm::max(hi, vertices[i].position);
    }
    // patches across the two widest axes, about square, about perCluster triangles each
    const engine::Vec3 size = glm::max(hi - lo, engine::Vec3(1e-6f));
    int a = 0, b = 1;  // the axes across which the patches lie
    if (size.y < size.x && size.y < size.z) b = 2;
    if (size.x < size.y && size.x < size.z) a = 1, b = 2;
    const float patches = static_cast<float>(triangles) / static_cast<float>(perCluster);
    // For 10 patches on a mesh 2.5 times as long as wide, sqrt(25) gives 5 across and 10 / 5 gives
    // 2 along the other axis.
    const int na = std::max(1, static_cast<int>(std::lround(std::sqrt(patches * size[a] / size[b]))));
    const int nb = std::max(1, static_cast<int>(std::lround(patches / static_cast<float>(na))));
    auto patchOf = [&](std::size_t t) {
        engine::Vec3 c = (vertices[indices[3 * t]].position + vertices[indices[3 * t + 1]].position +
                          vertices[indices[3 * t + 2]].position) /
                         3.0f;
        // A centroid on the far edge would land in cell na, one too many.
        int i = std::clamp(static_cast<int>((c[a] - lo[a]) / size[a] * static_cast<float>(na)), 0, na - 1);
        int k = std::clamp(static_cast<int>((c[b] - lo[b]) / size[b] * static_cast<float>(nb)), 0, nb - 1);
        return k * na + i;
    };
    std::vector<int> patch(triangles);
    for (std::size_t t = 0; t < triangles; ++t) patch[t] = patchOf(t);
    std::vector<std::size_t> order(triangles);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return patch[x] < patch[y]; });

    std::vector<unsigned> sorted;
    sorted.reserve(indices.size());
    std::vector<MeshCluster> clusters;
    engine::Vec3 cl(0.0f), ch(0.0f);
    auto close = [&] {
        MeshCluster& c = clusters.back();
        c.indexCount = static_cast<int>(sorted.size()) - c.firstIndex;
        c.centre = 0.5f * (cl + ch);
        // Half the box's diagonal reaches its corners, so the sphere holds every vertex of the
        // run.
        c.radius = 0.5f * glm::length(ch - cl);
    };
    for (std::size_t n = 0; n < triangles; ++n) {
        std::size_t t = order[n];
        // Clusters open only where the patch number changes, so empty cells yield none.
        if (n == 0 || patch[t] != patch[order[n - 1]]) {
            if (n > 0) close();
            clusters.push_back({static_cast<int>(sorted.size()), 0, {}, 0.0f});
            cl = ch = vertices[indices[3 * t]].position;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            unsigned i = indices[3 * t + k];
            sorted.push_back(i);
            cl = glm::min(cl, vertices[i].position);
            ch = glm::max(ch, vertices[i].position);
        }
    }
    // No change of patch follows the last run to close it.
    close();
    indices = std::move(sorted);
    return clusters;
}

}  // namespace present
