#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "present/Font.h"
#include "present/MeshClusters.h"

namespace engine {
class Runtime;
class MeshRenderer;
class Scene;
class SceneObject;
struct Mesh;
struct Material;
class Assets;
}  // namespace engine

namespace present {

class UiPainter;
class ParticleRenderer;

// What the last frame cost the GPU side, for the frame log.
struct FrameStats {
    int drawCalls = 0;
    int objectsDrawn = 0;
    int objectsCulled = 0;
    long triangles = 0;  // of the world, its shadow map and the sky
};

// Draws the runtime's world and widgets with OpenGL 3.3. Needs a current context for its
// whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Empty when the context was good enough; otherwise why nothing is drawn, or why a kind
    // of surface first needed after the start is not.
    const std::string& error() const { return error_; }
    // The whole frame into framebuffer `target` (0: the window), the canvas letterboxed.
    void render(engine::Runtime& runtime, unsigned target, int width, int height);
    const FrameStats& stats() const { return stats_; }
    // The meshes this renderer holds on the GPU, and their buffers' bytes.
    std::size_t meshesHeld() const { return meshes_.size(); }
    std::size_t meshBytesHeld() const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        // Empty for small meshes, which are drawn whole.
        std::vector<MeshCluster> clusters;
        bool shortIndices = false;
        float groundUv = 0.0f;  // the mesh's: its uv is worked out, not kept
        unsigned indexType() const;
        // what the mesh held when it was uploaded: null and none once it let them go
        const void* vertexData = nullptr;
        const void* indexData = nullptr;
        std::size_t vertexCount = 0, sourceIndexCount = 0;
        std::uint64_t serial = 0;  // the assets' number of the mesh uploaded; 0: not theirs
        std::size_t bytes = 0;     // of its vertex buffer
        bool uploadedFrom(const engine::Mesh& mesh) const;
        engine::Vec3 centre{0.0f};
        float radius = 0.0f;
        engine::Vec3 min{0.0f}, max{0.0f};
    };
    struct Trail {
        unsigned texture = 0, framebuffer = 0;
        int width = 0, height = 0;  // of the picture the trail is laid over; it keeps half of each
        int keptWidth() const { return (width + 1) / 2; }
        int keptHeight() const { return (height + 1) / 2; }
    };
    // Per instance: model matrix, then the normal matrix's three columns.
    struct Instance {
        engine::Mat4 model;
        engine::Vec3 normal[3];
    };
    struct Batch {
        const GpuMesh* mesh;
        const engine::Material* material;
        std::vector<Instance> instances;
        float nearest;  // metres from the eye to the closest instance's bounds
    };
    // One mesh renderer of the scene, found when the scene's structure last changed.
    struct Item {
        engine::MeshRenderer* renderer;
        const engine::SceneObject* object;
        const engine::Mesh* mesh = nullptr;
        const GpuMesh* gpu = nullptr;
        bool caster = false;
    };
    struct Uniforms {
        int viewProj, lightViewProj, texScale, groundUv, color, tex, shadowMap, specular, lightDir,
            lightColor, ambientSky, ambientGround, eye, fogColor, fogDistance;
    };
    // A build of the world's shader for one kind of surface.
    struct MeshProgram {
        unsigned id = 0;
        bool built = false;  // tried: id stays 0 when it would not build
        Uniforms u{};
        std::uint64_t frame = 0;  // the frame whose light and view it was last given
    };
    // What every mesh program of a frame is given, once per program and frame.
    struct FrameLight {
        engine::Mat4 viewProj, lightViewProj;
        engine::Vec3 lightDir, lightColor, ambientSky, ambientGround, eye, fogColor;
        float fogDistance;
    };
    // Variants by bits: shadowed 1, textured 2, smooth 4; then the unlit one.
    static constexpr int shadowedBit = 1, texturedBit = 2, smoothBit = 4, unlitProgram = 8;

    const GpuMesh& upload(const engine::Mesh& mesh);
    // An index buffer holding `bytes` of `data`, shared with every mesh whose indices are the
    // same (the terrain's squares of one detail are one lattice); bound to the bound vertex array.
    unsigned shareIndices(const void* data, std::size_t bytes);
    // One mesh less uses `ebo`; the last frees it.
    void releaseIndices(unsigned ebo);
    // The item's mesh on the GPU, uploaded first if it is new or changed; null without triangles.
    const GpuMesh* drawable(Item& item);
    // Whether the camera stands where the item's renderer is drawn from.
    bool inRange(const Item& item) const;
    unsigned texture(const std::string& file);
    // Frees the copies of meshes the drawn runtime's assets no longer hold.
    void releaseGone();
    void refreshLists(engine::Runtime& runtime);
    // Calls `place(model, centre, radius)` for each place the item's mesh is drawn at whose
    // bounding sphere meets `planes`, and counts the others in `culled`.
    template <class Place>
    void forEachPlaceSeen(const Item& item, const std::array<engine::Vec4, 6>& planes, int& culled,
                          Place&& place) const;
    using Planes = std::array<engine::Vec4, 6>;
    void drawBatch(const Batch& b, bool unlit = false, const Planes* planes = nullptr);
    // The mesh's triangles, `instances` times; with `planes` a single instance's clusters out
    // of view are left out.
    void drawElements(const GpuMesh& g, const engine::Mat4& model, int instances, const Planes* planes);
    void drawWorld(engine::Runtime& runtime, int width, int height, engine::Mat4& viewProj, bool& haveCamera);
    void drawShadowMap(const engine::Mat4& lightViewProj, int size);
    void drawBlobs(engine::Runtime& runtime);
    void drawSky(const engine::Mat4& viewProj, engine::Vec4 horizon, const std::string& clouds,
                 engine::Vec3 sunDir, bool sunInView, float time);
    void blurInto(unsigned target, int x, int y, int w, int h, float amount);
    void ensureTrail(int w, int h);
    void freeTrail();

    std::string error_;
    // Null when the variant does not build.
    const MeshProgram* useMeshProgram(int variant);
    void buildMeshProgram(int variant);
    // A program first needed after the start; 0 when it does not build.
    unsigned buildLate(const std::string& vertex, const std::string& fragment, const char* what);
    FrameLight frameLight_{};
    std::uint64_t frameNumber_ = 0;
    std::array<MeshProgram, unlitProgram + 1> meshPrograms_{};
    const MeshProgram* boundMesh_ = nullptr;
    bool shadowOn_ = false;
    unsigned depthProgram_ = 0, blitProgram_ = 0;
    // Uniforms are found once, when their program is built: asking the driver during a frame
    // makes a threaded GL wait for everything queued before it.
    struct SkyProgram {
        unsigned id = 0;
        bool built = false;  // tried
        int invViewProj = -1, horizon = -1, zenith = -1, sunDir = -1, cloudsOn = -1, time = -1;
    };
    // The sky with the sun's disc, built at the start, and the one without it for views the
    // disc lies outside of, built the first time one is drawn.
    SkyProgram skyWithSun_, skyPlain_;
    // Finds the uniforms of a built sky and sets those that never change.
    static void readySky(SkyProgram& sky);
    struct BlitUniforms {
        int alpha, aspect;
    } blitU_{};
    int depthLightViewProj_ = -1;
    // where the frame's world is drawn: the target and its viewport, x, y, width, height
    unsigned frameTarget_ = 0;
    std::array<int, 4> frameViewport_{};
    bool depthTried_ = false;
    unsigned emptyVao_ = 0, instanceVbo_ = 0;
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    // the sun's box the map was last drawn for, and the frame it was drawn on
    engine::Mat4 shadowViewProj_{1.0f};
    const engine::Runtime* shadowRuntime_ = nullptr;
    const engine::Scene* shadowScene_ = nullptr;
    long shadowFrame_ = 0;
    int textureLevel_ = 0;
    std::vector<Item> items_;
    std::vector<engine::SceneObject*> casters_;
    std::vector<engine::SceneObject*> blobCasters_;  // those with a disc under them at low quality
    std::uint64_t listsVersion_ = 0;
    const engine::Runtime* listsRuntime_ = nullptr;
    std::vector<Batch> batches_;
    std::map<const engine::Mesh*, GpuMesh> meshes_;
    struct IndexBuffer {
        unsigned ebo = 0;
        int users = 0;
        std::size_t bytes = 0;
    };
    std::multimap<std::size_t, IndexBuffer> indexBuffers_;  // by their contents' hash
    engine::Assets* assets_ = nullptr;               // the drawn runtime's, which frees what only we read
    const engine::Assets* checkedAssets_ = nullptr;  // and its removals when last looked at
    std::uint64_t checkedRemovals_ = 0;
    struct Texture {
        unsigned id = 0;
        int level = 0;  // how many times it was halved from its file
    };
    std::map<std::string, Texture> textures_;
    std::unique_ptr<engine::Mesh> disc_;
    Trail trail_;  // what the motion blur keeps of the last frames
    bool trailValid_ = false;
    engine::Vec3 eye_{0.0f};
    float focal_ = 1.0f;  // 1 / tan(half the vertical field of view)
    FrameStats stats_;
    Font font_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<ParticleRenderer> particles_;
};

// `source` with `defines` (lines of #define) after its #version line.
std::string withDefines(const char* source, const std::string& defines);
// Compiles a vertex + fragment pair; 0 and a message on failure.
unsigned buildProgram(const char* vertex, const char* fragment, std::string& error);

// True for the CPU rasterisers of Mesa and browsers, which draw far fewer pixels a second
// than any graphics card.
bool isSoftwareRasteriser(std::string_view renderer);

}  // namespace present
