#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "present/Font.h"

namespace engine {
class Runtime;
struct Mesh;
}  // namespace engine

namespace present {

class UiPainter;
class ParticleRenderer;

// Draws the runtime's world and widgets with OpenGL 3.3. Needs a current context for its
// whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Empty when the context was good enough; otherwise why nothing is drawn.
    const std::string& error() const { return error_; }
    // The whole frame into framebuffer `target` (0: the window), the canvas letterboxed.
    void render(engine::Runtime& runtime, unsigned target, int width, int height);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::size_t vertexCount = 0;
        const void* vertexData = nullptr;
        const void* indexData = nullptr;
        engine::Vec3 min{0.0f}, max{0.0f};
    };
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct Batch {
        const GpuMesh* mesh;
        engine::Vec4 color;
        std::vector<engine::Mat4> models;
    };
    const GpuMesh& upload(const engine::Mesh& mesh);
    void drawBatch(const Batch& b);
    void drawWorld(engine::Runtime& runtime, int width, int height, engine::Mat4& viewProj, bool& haveCamera);
    void drawShadows(engine::Runtime& runtime, const engine::Mat4& viewProj);
    void blurInto(unsigned target, int x, int y, int w, int h, float amount);
    void ensureTarget(Target& t, int w, int h, bool withDepth);
    void freeTarget(Target& t);

    std::string error_;
    unsigned meshProgram_ = 0, blitProgram_ = 0;
    unsigned emptyVao_ = 0, instanceVbo_ = 0;
    std::vector<Batch> batches_;
    std::map<const engine::Mesh*, GpuMesh> meshes_;
    std::unique_ptr<engine::Mesh> disc_;
    Target scene_, accum_;
    bool accumValid_ = false;
    engine::Vec3 eye_{0.0f};
    float focal_ = 1.0f;  // 1 / tan(half the vertical field of view)
    Font font_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<ParticleRenderer> particles_;
};

// Compiles a vertex + fragment pair; 0 and a message on failure.
unsigned buildProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace present
