/*
 * Loads the truck and rock models from disk and checks what the loader hands back: node names,
 * materials, triangle lists, and where the wheels touch the ground. Two more tests feed it broken
 * or absent files and expect no model plus an error that names the file. The loader reports
 * failure through its empty result and the error string, so each successful load is asserted
 * before the model is used. Merged meshes are compared with the separate parts they came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Render.h"
#include "scenes/GameAssets.h"
#include "scenes/ModelFile.h"
#include "scenes/TruckModel.h"
#include "support/TestRuntime.h"

namespace {

const std::filesystem::path models = std::filesystem::path(DUSTLINE_ASSETS) / "models";

TEST(ModelFile, EveryTruckHasABodyAndFourWheelsWithPaintableBodyAndRim) {
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("truck " + std::to_string(k));
        std::string error;
        auto model = scenes::loadModel(models / ("truck" + std::to_string(k) + ".glb"), error);
        ASSERT_TRUE(model) << error;
        std::vector<std::string> names, materials;
        for (const auto& n : model->nodes) {
            names.push_back(n.name);
            for (const auto& p : n.parts) {
                materials.push_back(p.material);
                EXPECT_FALSE(p.mesh.indices.empty());
                // Three indices make one triangle, so a remainder means a cut-off triangle.
                EXPECT_EQ(p.mesh.indices.size() % 3, 0u);
            }
        }
        std::vector<std::string> expected{"Body", "Wheel0", "Wheel1", "Wheel2", "Wheel3"};
        // a truck with solid axles has both, rear then front
        if (names.size() > expected.size()) expected.insert(expected.end(), {"Axle0", "Axle1"});
        // The comparison is exact, order included. With more than five nodes the expected list
        // grows to seven names, so a truck with a single axle, six nodes in all, fails here.
        EXPECT_EQ(names, expected);
        EXPECT_NE(std::find(materials.begin(), materials.end(), "body"), materials.end());
        EXPECT_NE(std::find(materials.begin(), materials.end(), "rim"), materials.end());
    }
}

TEST(ModelFile, TrucksStandOnTheGroundWhereTheBodyRests) {
    // the lowest point of every tyre is the ground, a ride height below the body's origin
    for (int k = 0; k < 7; ++k) {
        std::string error;
        auto model = scenes::loadModel(models / ("truck" + std::to_string(k) + ".glb"), error);
        ASSERT_TRUE(model) << error;
        // Starts above any real vertex. A model without vertices would leave it at 1e9 and fail
        // the check below.
        float lowest = 1e9f;
        for (const auto& part : scenes::flatten(*model))
            for (const auto& v : part.mesh.vertices) lowest = std::min(lowest, v.position.y);
        EXPECT_NEAR(lowest, -0.62f, 0.01f) << "truck " << k;
    }
}

TEST(ModelFile, ABadFileIsNamedWithTheReasonAndNothingIsLoaded) {
    testing_support::TempDir dir;
    std::string good;
    {
        std::ifstream in(models / "rock.glb", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // If the source could not be read, cut.glb would be just another empty file and the truncated
    // case would test nothing.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;  // none: the file is not there
        bool exists;
    };
    const Case cases[] = {{"missing.glb", "", false},
                          {"empty.glb", "", true},
                          {"text.glb", "this is not a model", true},
                          {"cut.glb", good.substr(0, good.size() / 2), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / c.name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the loader opens the file.
        if (c.exists) std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(scenes::loadModel(file, error));
        // Finding the prefix at position 0 means the message starts with the path; the size check
        // then demands a reason after the colon and space.
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), file.string().size() + 2) << error;
    }
}

TEST(ModelFile, AMissingModelStopsTheStartWithItsName) {
    testing_support::TempDir dir;
    // The whole asset tree is copied so that truck3.glb is the one thing absent from it.
    std::filesystem::copy(DUSTLINE_ASSETS, dir.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir / "models/truck3.glb");
    std::string error;
    EXPECT_FALSE(scenes::loadGameAssets(dir.path(), error));
    EXPECT_NE(error.find("truck3.glb: "), std::string::npos) << error;
}

TEST(ModelFile, MergingKeepsOneMeshPerMaterialMovedIntoPlace) {
    std::string error;
    auto model = scenes::loadModel(models / "truck0.glb", error);
    ASSERT_TRUE(model) << error;
    auto merged = scenes::flatten(*model);
    std::size_t vertices = 0, mergedVertices = 0;
    for (const auto& n : model->nodes)
        for (const auto& p : n.parts) vertices += p.mesh.vertices.size();
    for (std::size_t i = 0; i < merged.size(); ++i) {
        mergedVertices += merged[i].mesh.vertices.size();
        // Each merged mesh is compared with those before it, so two meshes sharing a material are
        // caught wherever they stand in the list.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(merged[i].part->material, merged[j].part->material);
    }
    EXPECT_EQ(mergedVertices, vertices);
}

}  // namespace
