#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Scene.h"

namespace scenes {

// One glTF primitive: triangles of one material.
struct ModelPart {
    engine::Mesh mesh;
    std::string material;
    engine::Vec4 color{1.0f};
    std::string texture;    // absolute path of the base colour image, if any
    float specular = 0.0f;  // from the material's roughness: smooth paint and chrome shine
};

struct ModelNode {
    std::string name;
    engine::Vec3 translation{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 scale{1.0f};
    std::vector<ModelPart> parts;
    std::vector<ModelNode> children;
};

// A model file's node tree, in the game's axes (x right, y up, z forward).
struct ModelAsset {
    std::string file;
    std::vector<ModelNode> nodes;
};

// Reads a glTF 2.0 binary (.glb). A missing or broken file gives nothing and `error` reads
// "FILE: reason".
std::optional<ModelAsset> loadModel(const std::filesystem::path& file, std::string& error);

// The material a part is drawn with, by the part's material name; null for the model's own.
using MaterialFor = std::function<engine::Material*(const std::string&)>;

// One scene object per node under `parent`, named as the node, each part a MeshRenderer.
void instantiate(engine::Scene& s, const ModelAsset& model, engine::SceneObject& parent,
                 const MaterialFor& materialFor = nullptr);

// The whole model as one mesh per material in the model's frame, for scenery merged into
// few draw calls; each entry's material is the model's own.
struct MergedPart {
    const ModelPart* part;  // material, colour and texture
    engine::Mesh mesh;
};
std::vector<MergedPart> flatten(const ModelAsset& model);

// The model's own material for `part` (colour and texture from the file), shared by every
// object that shows this model.
engine::Material& ownMaterial(engine::Runtime& rt, const ModelAsset& model, const ModelPart& part);

}  // namespace scenes
