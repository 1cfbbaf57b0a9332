#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Render.h"

namespace {

using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

Mesh ground(float groundUv) {
    Mesh m = Mesh::box(Vec3(1.0f));
    m.groundUv = groundUv;
    return m;
}

// A merged mesh may have its uv worked out from its positions only while every piece it
// holds could, unmoved: a piece moved or at another scale has uv that no longer match.
TEST(MeshAppend, KeepsUvFromTheGroundOnlyWhileEveryPieceHasItInPlaceAndAtOneScale) {
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(5.0f, 0.0f, 0.0f));
    struct Case {
        const char* what;
        float into, piece;  // groundUv of the mesh appended to (empty at first) and of the piece
        bool intoEmpty;
        Mat4 transform;
        float expected;
    };
    const Case cases[] = {
        {"a first piece gives its own", 0.0f, 9.0f, true, Mat4(1.0f), 9.0f},
        {"a second at the same scale keeps it", 9.0f, 9.0f, false, Mat4(1.0f), 9.0f},
        {"one at another scale loses it", 9.0f, 4.0f, false, Mat4(1.0f), 0.0f},
        {"one that keeps its own uv loses it", 9.0f, 0.0f, false, Mat4(1.0f), 0.0f},
        {"a piece moved loses it", 0.0f, 9.0f, true, moved, 0.0f},
        {"and so does a mesh that never had it", 0.0f, 9.0f, false, Mat4(1.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh into = c.intoEmpty ? Mesh{} : ground(c.into);
        into.append(ground(c.piece), c.transform);
        EXPECT_EQ(into.groundUv, c.expected);
    }
}

}  // namespace
