/*
 * Checks how present::clusterTriangles cuts a mesh's index list into runs of nearby triangles,
 * each with a bounding sphere. The call reorders the list it is given and returns the runs, so the
 * test keeps the mesh's own indices and compares the two lists as sorted triangles. It then walks
 * the runs in order to see that they cover the list end to end. Flat grids stand in for ground,
 * wall and strip, and a small one must come back untouched with no clusters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "present/MeshClusters.h"

namespace {

// A grid of n x n quads along the plane of axes `a` and `b`, `side` metres across.
engine::Mesh grid(int n, float side, int a, int b) {
    engine::Mesh m;
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i) {
            engine::Vec3 p(0.0f);
            p[a] = side * static_cast<float>(i) / static_cast<float>(n);
            p[b] = side * static_cast<float>(k) / static_cast<float>(n);
            m.vertices.push_back({p, engine::Vec3(0, 1, 0)});
        }
    // Matches the order the vertices were pushed in, rows of n + 1 with i running fastest: for n =
    // 60, at(0, 1) is 61, the first vertex of the second row.
    auto at = [n](int i, int k) { return static_cast<unsigned>(k * (n + 1) + i); };
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            m.indices.insert(m.indices.end(), {at(i, k), at(i, k + 1), at(i + 1, k), at(i + 1, k),
                                               at(i, k + 1), at(i + 1, k + 1)});
    return m;
}

using Triangle = std::array<unsigned, 3>;
std::vector<Triangle> triangles(const std::vector<unsigned>& indices) {
    std::vector<Triangle> out;
    // Written as t + 2 < size so that an empty list does not wrap the unsigned subtraction; one or
    // two indices left over at the end are dropped.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        out.push_back({indices[t], indices[t + 1], indices[t + 2]});
    return out;
}

TEST(MeshClusters, EveryTriangleIsKeptOnceAsItWasWoundAndInsideItsClustersSphere) {
    struct Case {
        std::string name;
        engine::Mesh mesh;
        bool clustered;
    };
    const Case cases[] = {
        {"ground", grid(60, 100.0f, 0, 2), true},
        {"wall", grid(60, 100.0f, 0, 1), true},
        {"long strip", grid(40, 400.0f, 2, 1), true},
        {"small prop", grid(10, 2.0f, 0, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned> indices = c.mesh.indices;
        const auto clusters = present::clusterTriangles(c.mesh.vertices, indices);
        auto before = triangles(c.mesh.indices), after = triangles(indices);
        EXPECT_EQ(after.size(), before.size());
        // Sorting orders the triangles but leaves the three corners inside each as they are, so a
        // flipped or rotated triangle still fails the comparison.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "the same triangles, each wound as before";
        if (!c.clustered) {
            EXPECT_TRUE(clusters.empty());
            EXPECT_EQ(indices, c.mesh.indices);
            continue;
        }
        ASSERT_GT(clusters.size(), 4u);
        int next = 0;
        for (const auto& cl : clusters) {
            EXPECT_EQ(cl.firstIndex, next) << "the clusters follow each other through the indices";
            EXPECT_GT(cl.indexCount, 0);
            next = cl.firstIndex + cl.indexCount;
            for (int i = cl.firstIndex; i < next; ++i)
                EXPECT_LE(
                    glm::length(c.mesh.vertices[indices[static_cast<std::size_t>(i)]].position - cl.centre),
                    cl.radius * 1.0001f + 1e-4f);
            // a patch, not a sliver across the whole mesh
            EXPECT_LT(cl.radius, 0.5f * glm::length(c.mesh.vertices.back().position));
        }
        EXPECT_EQ(next, static_cast<int>(indices.size()));
    }
}

}  // namespace
