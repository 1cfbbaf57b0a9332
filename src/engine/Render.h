#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Particles.h"

namespace engine {

struct Vertex {
    Vertex() = default;
    Vertex(Vec3 p, Vec3 n, Vec2 t = Vec2(0.0f), Vec3 c = Vec3(1.0f))
        : position(p), normal(n), uv(t), color(c) {}
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    Vec3 color{1.0f};  // multiplies the material's colour: terrain tints, baked shade
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    // Over 0: every vertex's uv is its position's (x, z) over this many metres, so a renderer
    // may work the uv out instead of keeping it (the terrain: a third of its vertex bytes).
    float groundUv = 0.0f;

    static Mesh box(Vec3 size);
    static Mesh cylinder(float radius, float width, int segments);  // axis along x
    // A flat strip along a closed or open centre line, `width` wide, at each point's height;
    // u runs across it (0 left, 1 right), v along it, one unit per `width` of length.
    static Mesh ribbon(const std::vector<Vec3>& centre, float width, bool closed);
    // Appends `other` moved by `transform`, so static scenery draws in few calls.
    void append(const Mesh& other, const Mat4& transform);
};

// Shared by every renderer that uses it; lives for the whole run.
struct Material {
    std::string name;
    Vec4 color{1.0f};
    std::string texture;        // a PNG file, tinted by `color`; none when empty
    float specular = 0.0f;      // strength of the sun's highlight (paint, chrome, glass)
    float textureScale = 1.0f;  // texture repeats per unit of the mesh's uv
};

// Assets of the run: materials by name, meshes by name. Addresses stay valid until the
// runtime ends, or, for a mesh, until it is removed.
class Assets {
public:
    Material& material(const std::string& name, Vec4 initialColor = Vec4(1.0f));
    const Mesh& mesh(const std::string& name) const;
    // A mesh that nothing but the renderer reads (merged scenery: tens of megabytes on a long
    // track) is added `drawOnly`; the renderer calls `dropVertices` once it has its own copy.
    const Mesh& addMesh(const std::string& name, Mesh mesh, bool drawOnly = false);
    // Frees the vertices and indices of a mesh added drawOnly; false, and nothing freed, for
    // any other mesh.
    bool dropVertices(const Mesh& mesh);
    bool hasMesh(const std::string& name) const { return meshes_.count(name) != 0; }
    std::size_t meshCount() const { return meshes_.size(); }
    // Frees every mesh whose name starts with `prefix`; how many went. Renderers let their
    // copies of them go before they next draw.
    int removeMeshes(const std::string& prefix);
    // Which mesh, of every run's, lives at `mesh` now: never the same number for two meshes,
    // 0 for an address these assets do not hold. A renderer keeps its copy while it matches.
    std::uint64_t serial(const Mesh* mesh) const;
    // Counts the removals, so a renderer knows when to look for copies of meshes gone.
    std::uint64_t removals() const { return removals_; }
    // The mesh `name`, made by `make()` the first time it is asked for.
    template <class Make>
    const Mesh& meshOr(const std::string& name, Make&& make) {
        return hasMesh(name) ? mesh(name) : addMesh(name, make());
    }

private:
    std::map<std::string, std::unique_ptr<Material>> materials_;
    std::map<std::string, std::unique_ptr<Mesh>> meshes_;
    std::map<const Mesh*, Mesh*> drawOnly_;
    std::map<const Mesh*, std::uint64_t> serials_;
    std::uint64_t removals_ = 0;
};

// Where a renderer is drawn from: while the camera stands at least `from` and less than
// `until` metres across the ground from the rectangle `areaMin`..`areaMax` (x and z), or
// with `fromObject` from the object drawn, wherever it goes. A near and a far version of the
// same thing that measure from the same place take turns, never both.
struct DrawRange {
    float from = 0.0f;
    float until = std::numeric_limits<float>::infinity();
    Vec2 areaMin{0.0f}, areaMax{0.0f};
    bool fromObject = false;
    bool always() const { return from <= 0.0f && until == std::numeric_limits<float>::infinity(); }
    // `at`: where the object drawn stands
    bool holds(Vec3 eye, Vec3 at) const;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static void describe(Describe<MeshRenderer>& d);
    const Mesh* mesh = nullptr;
    Material* material = nullptr;
    DrawRange range;
    // Empty: the mesh is drawn once, at the object. Otherwise once at each of these places,
    // relative to the object: a piece repeated along kilometres of wall is held on the GPU once.
    std::vector<Mat4> copies;
};

// A 2D image in the world (a place badge over a truck).
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    static void describe(Describe<SpriteRenderer>& d);
    std::string sprite;
    Vec4 color{1.0f};
};

// Removes the run's meshes whose names start with `prefix` when its object goes: a level's
// scenery leaves with its race instead of staying for the rest of the session.
class MeshesOwner : public ComponentOf<MeshesOwner> {
public:
    static void describe(Describe<MeshesOwner>& d);
    void onDestroy() override;
    std::string prefix;
};

// Marks an object whose meshes (its own and its children's) cast the sun's shadow.
class ShadowCaster : public ComponentOf<ShadowCaster> {
public:
    static void describe(Describe<ShadowCaster>& d);
    // Without a shadow map a dark disc under its bounds stands in for the shadow: right for
    // one thing standing on the ground (a truck), wrong for a block of merged scenery, whose
    // disc would darken a hundred metres of ground wherever its lowest point is.
    bool blob = true;
};

class Camera : public ComponentOf<Camera> {
public:
    static void describe(Describe<Camera>& d);
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vec4 background{0.55f, 0.7f, 0.85f, 1.0f};  // the sky at the horizon, and the haze
    std::string clouds;                         // cloud cover image for the sky; none when empty
    // Presentation on top of where the camera is: degrees added to the field of view (a
    // speed cue) and an offset of the eye in metres (a shake), both drawn, never moved.
    float extraFieldOfView = 0.0f;
    Vec3 shake{0.0f};
};

class Light : public ComponentOf<Light> {
public:
    static void describe(Describe<Light>& d);
    Vec3 color{1.0f};
    float intensity = 1.0f;
};

// An emitter of the particle pool: while playing it emits `rate` particles per second of
// its look; each play() also throws `burst` at once. `maxParticles` caps how many of its
// particles live at a time (its rate and its bursts are held to it).
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    static void describe(Describe<ParticleSystem>& d);
    ParticleLook look;
    int maxParticles = 1000;
    float rate = 40.0f;
    int burst = 0;
    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int plays() const { return plays_; }

private:
    friend class ParticlePool;
    bool playing_ = false;
    int plays_ = 0;
    // the pool's bookkeeping: particles owed by the rate, bursts thrown, last place
    float owed_ = 0.0f;
    int playsSeen_ = 0;
    Vec3 lastPosition_{0.0f};
    bool placed_ = false;
};

// The motion-blur screen effect: on while enabled.
class MotionBlur : public ComponentOf<MotionBlur> {
public:
    static void describe(Describe<MotionBlur>& d);
    float amount = 0.5f;
};

struct RenderSettings {
    int qualityLevel = 1;  // 0 low, 1 medium, 2 high
    bool shadows = true;
    bool effects = true;  // particles, camera shake and the speed cue
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    int displayWidth = 1920;
    int displayHeight = 1080;
    bool vsync = true;
    // Where the window's top left corner is on the desktop; unplaced: where the desktop puts it.
    bool placed = false;
    int x = 0, y = 0;

    void setResolution(int w, int h, bool full) {
        width = w;
        height = h;
        fullScreen = full;
    }
};

}  // namespace engine
