#include "scenes/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <optional>

#include "engine/Render.h"
#include "engine/Runtime.h"

namespace scenes {

using engine::Mat4;
using engine::Vec3;
using vehicle::TrackData;

namespace {

constexpr float chunkSize = 250.0f;       // metres per side of a merged area
constexpr float terrainMargin = 1300.0f;  // past the far clip from any point of the track

// A small deterministic generator, so a seed gives the same level on every machine.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

// Smooth value noise, 0..1, from a hashed lattice.
float lattice(int x, int z, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float noise(float x, float z, std::uint32_t seed) {
    float fx = std::floor(x), fz = std::floor(z);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float a = glm::mix(lattice(ix, iz, seed), lattice(ix + 1, iz, seed), tx);
    float b = glm::mix(lattice(ix, iz + 1, seed), lattice(ix + 1, iz + 1, seed), tx);
    return glm::mix(a, b, tz);
}

// Distance across the ground to the nearest point of the track's centre line, exact up to
// `reach`; past it, some distance at least `reach`. The terrain asks for it five times a
// vertex, so the points are kept in order along x and only those within reach of the
// answer so far are looked at.
class TrackDistance {
public:
    explicit TrackDistance(const TrackData& t) {
        const auto& c = t.centre();
        for (std::size_t i = 0; i < c.size(); i += 4) points_.push_back({c[i].x, c[i].z});
        std::sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    }
    float operator()(float x, float z, float reach = std::numeric_limits<float>::infinity()) const {
        float best = std::numeric_limits<float>::max();
        auto closer = [&](const engine::Vec2& p) {
            float dx = (p.x - x) * (p.x - x);
            // the points further along x lie further off still
            if (dx >= std::min(best, reach * reach)) return false;
            best = std::min(best, dx + (p.y - z) * (p.y - z));
            return true;
        };
        auto from = std::lower_bound(points_.begin(), points_.end(), x,
                                     [](const engine::Vec2& p, float v) { return p.x < v; });
        for (auto it = from; it != points_.end() && closer(*it); ++it) {
        }
        for (auto it = from; it != points_.begin() && closer(*(it - 1)); --it) {
        }
        return std::sqrt(best);
    }

private:
    std::vector<engine::Vec2> points_;
};

// The desert away from the road: rolling dunes, then hills and flat-topped mesas.
struct Desert {
    const HeightAt& ground;
    const TrackDistance& distance;
    float flatReach;  // metres from the centre line where the driven ground is kept as it is
    float roadHalf;   // metres from the centre line to the road's edge
    std::uint32_t seed;

    float wild(float x, float z) const {
        float dunes = 2.5f * noise(x / 60.0f, z / 60.0f, seed) + 1.0f * noise(x / 17.0f, z / 17.0f, seed + 1);
        float hills = 28.0f * std::pow(noise(x / 380.0f, z / 380.0f, seed + 2), 2.0f);
        float m = noise(x / 260.0f, z / 260.0f, seed + 3);
        float mesa = 70.0f * glm::smoothstep(0.62f, 0.68f, m);
        return dunes + hills + mesa;
    }
    // 0 by the road, 1 from where the wild desert takes over; mesas only stand far out
    float share(float d) const { return glm::smoothstep(flatReach, flatReach + 140.0f, d); }
    float height(float x, float z) const {
        // past flatReach + 500 m nothing below depends on how far
        float d = distance(x, z, flatReach + 500.0f);
        float w = share(d);
        float h = wild(x, z);
        if (d < flatReach + 500.0f)
            h -= 70.0f * glm::smoothstep(0.62f, 0.68f, noise(x / 260.0f, z / 260.0f, seed + 3)) *
                 (1.0f - glm::smoothstep(flatReach + 300.0f, flatReach + 500.0f, d));
        return glm::mix(ground(x, z), ground(x, z) + h, w);
    }
};

// How merged scenery is cut into areas, and from how far each version of an area shows.
// Versions of one family (the terrain's detail levels, the barriers' near and far look)
// are measured from the same rectangle: everything the family merged in that area.
struct Band {
    int family;   // 0: one version only, drawn at every distance
    float chunk;  // metres per side of a merged area
    float from = 0.0f, until = std::numeric_limits<float>::infinity();
};
constexpr Band everywhere{0, chunkSize};

// Merged static geometry by area, band and material.
class Merger {
public:
    Merger(engine::Scene& s, const std::string& key) : scene_(s), key_(key) {}

    // `anchor` picks the area (by default the piece's own centre): the versions of one thing
    // give the same anchor, so they land in the same area.
    void add(const engine::Mesh& mesh, const Mat4& m, engine::Material& material, bool casts,
             const Band& band = everywhere, std::optional<Vec3> anchor = {}) {
        if (mesh.vertices.empty()) return;
        Chunk& c = chunks_[{place(mesh, m, band, anchor), band.from, casts, &material}];
        c.casts = casts;
        c.until = band.until;
        c.mesh.append(mesh, m);
    }
    // One more place for the run's mesh `name`, which is not copied: all the places of one mesh
    // in an area and band are one renderer, and the GPU holds the mesh once.
    void addCopy(const std::string& name, const Mat4& m, engine::Material& material, const Band& band,
                 Vec3 anchor) {
        const engine::Mesh& mesh = scene_.runtime().assets().mesh(name);
        if (mesh.vertices.empty()) return;
        Copies& c = copies_[{{place(mesh, m, band, anchor), band.from, false, &material}, name}];
        c.until = band.until;
        c.places.push_back(m);
    }
    // One object per area, band and material; meshes live in the run's assets, their vertices
    // only until the renderer has its copy (the trucks collide with the track's own data).
    void build(engine::SceneObject& parent) {
        engine::Runtime& rt = scene_.runtime();
        int n = 0;
        auto object = [&](const Key& k, float until) -> engine::MeshRenderer& {
            auto& o = scene_.create("Scenery" + std::to_string(++n), &parent);
            auto& r = o.add<engine::MeshRenderer>();
            r.material = k.material;
            if (k.cell.family != 0) {
                const auto& area = areas_.at(k.cell);
                r.range = {k.from, until, area.first, area.second};
            }
            // a block spans about a hundred metres: it casts in the shadow map alone
            if (k.casts) o.add<engine::ShadowCaster>().blob = false;
            return r;
        };
        for (auto& [k, c] : chunks_) {
            std::string name = key_ + "." + std::to_string(n);
            auto& r = object(k, c.until);
            // built by doubling: the spare capacity would stay for the whole run
            c.mesh.vertices.shrink_to_fit();
            c.mesh.indices.shrink_to_fit();
            r.mesh = &rt.assets().addMesh(name, std::move(c.mesh), true);
        }
        for (auto& [k, c] : copies_) {
            auto& r = object(k.first, c.until);
            r.mesh = &rt.assets().mesh(k.second);
            c.places.shrink_to_fit();
            r.copies = std::move(c.places);
        }
    }
    const std::string& key() const { return key_; }

private:
    struct Cell {
        int family, x, z;
        auto operator<=>(const Cell&) const = default;
    };
    struct Key {
        Cell cell;
        float from;
        bool casts;
        engine::Material* material;
        auto operator<=>(const Key&) const = default;
    };
    struct Chunk {
        engine::Mesh mesh;
        bool casts = false;
        float until = 0.0f;
    };
    struct Copies {
        std::vector<Mat4> places;
        float until = 0.0f;
    };
    // The area the mesh placed by `m` falls in, grown to hold it.
    Cell place(const engine::Mesh& mesh, const Mat4& m, const Band& band, std::optional<Vec3> anchor) {
        Vec3 lo(std::numeric_limits<float>::max()), hi(-lo);
        for (const auto& v : mesh.vertices) {
            Vec3 p(m * engine::Vec4(v.position, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        Vec3 at = anchor.value_or(0.5f * (lo + hi));
        Cell cell{band.family, static_cast<int>(std::floor(at.x / band.chunk)),
                  static_cast<int>(std::floor(at.z / band.chunk))};
        auto [area, fresh] = areas_.try_emplace(cell, engine::Vec2(lo.x, lo.z), engine::Vec2(hi.x, hi.z));
        if (!fresh) {
            area->second.first = glm::min(area->second.first, engine::Vec2(lo.x, lo.z));
            area->second.second = glm::max(area->second.second, engine::Vec2(hi.x, hi.z));
        }
        return cell;
    }
    engine::Scene& scene_;
    std::string key_;
    std::map<Key, Chunk> chunks_;
    std::map<std::pair<Key, std::string>, Copies> copies_;  // by the mesh's name
    std::map<Cell, std::pair<engine::Vec2, engine::Vec2>> areas_;
};

// Props carry their colours in their vertices and share one white material (or one per
// texture), so a whole area of them is a single draw call.
class PropPlacer {
public:
    PropPlacer(engine::Runtime& rt, const GameAssets& assets, Merger& merger)
        : rt_(rt), assets_(assets), merger_(merger) {}

    void place(const std::string& model, const Mat4& m, Vec3 tint = Vec3(1.0f), bool casts = true,
               const Band& band = everywhere, std::optional<Vec3> anchor = {}) {
        auto& parts = flattened(model);
        for (const auto& p : parts) {
            engine::Material& mat = material(p.part->texture);
            Vec3 c = Vec3(p.part->color) * tint;
            scratch_ = p.mesh;
            for (auto& v : scratch_.vertices) v.color = c;
            merger_.add(scratch_, m, mat, casts, band, anchor);
        }
    }
    // A row of the model, one copy a unit of z apart and the k-th tinted tints[k], centred on
    // the origin and put down by `m`. Each part of a row is one mesh of the run's, drawn for every
    // row of the same tints: kilometres of wall take the GPU a few rows.
    void placeRow(const std::string& model, const Mat4& m, const std::vector<Vec3>& tints, const Band& band,
                  Vec3 anchor) {
        const auto& parts = flattened(model);
        std::string pattern;
        for (Vec3 t : tints)
            pattern += "." + std::to_string(t.r) + "," + std::to_string(t.g) + "," + std::to_string(t.b);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const MergedPart& p = parts[i];
            std::string name = merger_.key() + ".row." + model + "." + std::to_string(i) + pattern;
            if (!rt_.assets().hasMesh(name)) {
                engine::Mesh row;
                const float centre = 0.5f * static_cast<float>(tints.size()) - 0.5f;
                for (std::size_t k = 0; k < tints.size(); ++k) {
                    scratch_ = p.mesh;
                    for (auto& v : scratch_.vertices) v.color = Vec3(p.part->color) * tints[k];
                    row.append(scratch_,
                               glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, static_cast<float>(k) - centre)));
                }
                rt_.assets().addMesh(name, std::move(row), true);
            }
            merger_.addCopy(name, m, material(p.part->texture), band, anchor);
        }
    }
    // The model seen from afar: one box over its bounds in its average colour.
    void placeBox(const std::string& model, const Mat4& m, Vec3 tint, const Band& band, Vec3 anchor) {
        auto& parts = flattened(model);
        Vec3 lo(std::numeric_limits<float>::max()), hi(-lo), colour(0.0f);
        float weight = 0.0f;
        for (const auto& p : parts) {
            for (const auto& v : p.mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            colour += Vec3(p.part->color) * static_cast<float>(p.mesh.vertices.size());
            weight += static_cast<float>(p.mesh.vertices.size());
        }
        if (weight == 0.0f) return;
        scratch_ = engine::Mesh::box(hi - lo);
        for (auto& v : scratch_.vertices) v.color = colour / weight * tint;
        merger_.add(scratch_, m * glm::translate(Mat4(1.0f), 0.5f * (lo + hi)), material(""), false, band,
                    anchor);
    }

private:
    const std::vector<MergedPart>& flattened(const std::string& model) {
        auto it = cache_.find(model);
        if (it == cache_.end()) it = cache_.emplace(model, flatten(assets_.scenery.at(model))).first;
        return it->second;
    }
    engine::Material& material(const std::string& texture) {
        engine::Material& m = rt_.assets().material("scenery" + (texture.empty() ? "" : "#" + texture));
        m.texture = texture;
        return m;
    }
    engine::Runtime& rt_;
    const GameAssets& assets_;
    Merger& merger_;
    std::map<std::string, std::vector<MergedPart>> cache_;
    engine::Mesh scratch_;
};

Mat4 placement(Vec3 at, float yawDegrees, Vec3 scale = Vec3(1.0f)) {
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(engine::yawRotation(yawDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

// How far from the camera the finer versions of the scenery reach, by quality level.
struct Detail {
    float fineGround, midGround;    // metres: every lattice vertex (none at 0), then every second one
    float barriers, wholeBarriers;  // metres: the barriers' own model, then a box per band, then one box
    float props;                    // metres: cacti, rocks, signs and flags further off are not drawn
};
Detail detailFor(int quality) {
    static const Detail levels[] = {{0.0f, 110.0f, 35.0f, 150.0f, 180.0f},
                                    {40.0f, 130.0f, 40.0f, 180.0f, 250.0f},
                                    {100.0f, 300.0f, 90.0f, 400.0f, 500.0f}};
    return levels[std::clamp(quality, 0, 2)];
}

// One square of terrain: vertices every `step` cells of the driven ground's lattice, each
// cell split along the same diagonal as the ground the trucks drive on, and a skirt hanging
// from every open edge, so squares of different detail meet without a visible gap. A skirt
// faces out of its square only: where the square's edge stands above its neighbour's, the
// step shows from the neighbour's side, and where it stands lower, the neighbour's own
// skirt fills it; from above the ground the back of a skirt is never seen.
//
// `hole` tells, for a cell by its lattice corner, how deep the skirts round it hang when it is
// left out, or 0 when it is drawn. Under the road only a shallow one is needed: the road's
// ribbon covers the hole, and the skirt only closes the slit between the ribbon's edge and
// the sand beside it against a look along the ground.
struct TerrainSquare {
    int x0, z0, cells, step;  // in lattice cells
};

constexpr float sandRepeat = 9.0f;  // metres per repeat of the sand texture
constexpr float edgeSkirt = 3.0f;   // metres a skirt hangs from a square's edge

void buildSquare(const TerrainSquare& sq, float originX, float originZ, float cell, const Desert& desert,
                 const std::function<float(int, int)>& hole, engine::Mesh& m) {
    const Vec3 scrub(0.78f, 0.8f, 0.62f), rock(0.82f, 0.62f, 0.5f);
    auto vertex = [&](int i, int k, float drop) {
        float x = originX + cell * static_cast<float>(i), z = originZ + cell * static_cast<float>(k);
        float e = cell * static_cast<float>(sq.step);
        float h = desert.height(x, z);
        // The road's ribbon spans the road in one straight step where the ground beneath
        // twists with the road's camber, and coarser cells cut across its rises and dips:
        // level with it, the sand would show through as streaks. Under the road it lies
        // lower, the more so the longer the cells, out to the first vertex past its edge.
        if (desert.distance(x, z, desert.roadHalf + e) < desert.roadHalf + e) drop += 0.05f * e;
        Vec3 n = glm::normalize(Vec3(desert.height(x - e, z) - desert.height(x + e, z), 2.0f * e,
                                     desert.height(x, z - e) - desert.height(x, z + e)));
        // steep faces show rock, flats show patches of scrub
        float steep = glm::smoothstep(0.75f, 0.55f, n.y);
        float patch = glm::smoothstep(0.55f, 0.75f, noise(x / 45.0f, z / 45.0f, desert.seed + 9));
        Vec3 tint = glm::mix(glm::mix(Vec3(1.0f), scrub, 0.6f * patch), rock, steep);
        m.vertices.emplace_back(Vec3(x, h - drop, z), n, engine::Vec2(x, z) / sandRepeat, tint);
        return static_cast<unsigned>(m.vertices.size() - 1);
    };
    m.groundUv = sandRepeat;
    const int n = sq.cells / sq.step;
    std::vector<unsigned> grid(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i)
            grid[static_cast<std::size_t>(k * (n + 1) + i)] =
                vertex(sq.x0 + i * sq.step, sq.z0 + k * sq.step, 0.0f);
    auto idx = [&](int i, int k) { return grid[static_cast<std::size_t>(k * (n + 1) + i)]; };
    // how deep the skirt on the side of cell (i, k) hangs: 0 where the cell is drawn
    auto open = [&](int i, int k) {
        if (i < 0 || k < 0 || i >= n || k >= n) return edgeSkirt;
        return hole(sq.x0 + i * sq.step, sq.z0 + k * sq.step);
    };
    // the skirts' lower edges by depth, shared where two strips of one depth meet
    std::map<float, std::vector<unsigned>> below;
    auto dropped = [&](int i, int k, float depth) {
        std::vector<unsigned>& lower = below[depth];
        if (lower.empty()) lower.assign(grid.size(), ~0u);
        unsigned& v = lower[static_cast<std::size_t>(k * (n + 1) + i)];
        if (v == ~0u) v = vertex(sq.x0 + i * sq.step, sq.z0 + k * sq.step, depth);
        return v;
    };
    // A strip running toward +z faces +x, one running toward +x faces -z: each edge is named
    // in the order that puts its square behind the strip.
    auto skirt = [&](int i0, int k0, int i1, int k1, float depth) {
        if (depth <= 0.0f) return;
        unsigned a = idx(i0, k0), b = idx(i1, k1), c = dropped(i1, k1, depth), d = dropped(i0, k0, depth);
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    };
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            if (open(i, k) > 0.0f) continue;
            unsigned a = idx(i, k), b = idx(i + 1, k), c = idx(i, k + 1), d = idx(i + 1, k + 1);
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});  // counter-clockwise from above
            skirt(i, k + 1, i, k, open(i - 1, k));
            skirt(i + 1, k, i + 1, k + 1, open(i + 1, k));
            skirt(i, k, i + 1, k, open(i, k - 1));
            skirt(i + 1, k + 1, i, k + 1, open(i, k + 1));
        }
}

void buildTerrain(const vehicle::Terrain& driven, const Desert& desert, engine::Material& sand,
                  const Detail& detail, Merger& merger) {
    const auto& g = driven.grid();
    const float cell = g.cell;
    // near the road every vertex of the driven ground is drawn; further out fewer
    const int near = std::max(1, static_cast<int>(std::round(100.0f / cell)));  // cells per inner square
    const int coarse = std::max(1, static_cast<int>(std::round(10.0f / cell)));
    const int far = std::max(1, static_cast<int>(std::round(20.0f / cell)));
    const int squaresX = (g.countX - 1 + near - 1) / near, squaresZ = (g.countZ - 1 + near - 1) / near;
    auto nearRoad = [&](int x0, int z0) {
        for (int k = 0; k <= near; k += 2)
            for (int i = 0; i <= near; i += 2) {
                int gx = std::min(x0 + i, g.countX - 1), gz = std::min(z0 + k, g.countZ - 1);
                if (g.roadDistance[static_cast<std::size_t>(gz * g.countX + gx)] < 35.0f) return true;
            }
        return false;
    };
    auto none = [](int, int) { return 0.0f; };
    // Cells wholly under the road's ribbon are left out: it covers them, and they cost as many
    // pixels as the road itself. The ribbon's edges are chords of the road's, so a cell keeps
    // clear of them by a margin; its corners and its middle are asked.
    const float covered = desert.roadHalf - 0.5f;
    auto inside = [&](float i, float k) {
        float x = g.originX + cell * i, z = g.originZ + cell * k;
        return desert.distance(x, z, covered) < covered;
    };
    auto underRoad = [&](int step) {
        return [&inside, step](int i, int k) {
            const float a = static_cast<float>(i), b = static_cast<float>(k), s = static_cast<float>(step);
            bool all = inside(a, b) && inside(a + s, b) && inside(a, b + s) && inside(a + s, b + s) &&
                       inside(a + 0.5f * s, b + 0.5f * s);
            return all ? 0.5f : 0.0f;
        };
    };
    // by the road, every vertex of the lattice only near the camera; further off every
    // second one, then as coarse as the open desert
    const int fineSteps[] = {1, std::min(2, coarse), coarse};
    const Band bands[] = {{1, cell * static_cast<float>(near), 0.0f, detail.fineGround},
                          {1, cell * static_cast<float>(near), detail.fineGround, detail.midGround},
                          {1, cell * static_cast<float>(near), detail.midGround}};
    for (int sz = 0; sz < squaresZ; ++sz)
        for (int sx = 0; sx < squaresX; ++sx) {
            int x0 = sx * near, z0 = sz * near;
            Vec3 centre(g.originX + cell * (static_cast<float>(x0) + 0.5f * static_cast<float>(near)), 0.0f,
                        g.originZ + cell * (static_cast<float>(z0) + 0.5f * static_cast<float>(near)));
            if (!nearRoad(x0, z0)) {
                engine::Mesh m;
                buildSquare({x0, z0, near, coarse}, g.originX, g.originZ, cell, desert, none, m);
                merger.add(m, Mat4(1.0f), sand, false);
                continue;
            }
            for (int v = detail.fineGround > 0.0f ? 0 : 1; v < 3; ++v) {
                engine::Mesh m;
                buildSquare({x0, z0, near, fineSteps[v]}, g.originX, g.originZ, cell, desert,
                            underRoad(fineSteps[v]), m);
                merger.add(m, Mat4(1.0f), sand, false, bands[v], centre);
            }
        }
    // the open desert out to past the far clip, in big squares with a hole where the inner ones lie
    const int innerX = squaresX * near, innerZ = squaresZ * near;
    const int big = 25 * far;  // cells per outer square
    const int ring = static_cast<int>(std::ceil(terrainMargin / (cell * static_cast<float>(big))));
    auto inner = [&](int i, int k) {
        return i >= 0 && k >= 0 && i < innerX && k < innerZ ? edgeSkirt : 0.0f;
    };
    for (int sz = -ring; sz < ring + (innerZ + big - 1) / big; ++sz)
        for (int sx = -ring; sx < ring + (innerX + big - 1) / big; ++sx) {
            int x0 = sx * big, z0 = sz * big;
            if (inner(x0, z0) > 0.0f && inner(x0 + big - 1, z0 + big - 1) > 0.0f) continue;
            engine::Mesh m;
            buildSquare({x0, z0, big, far}, g.originX, g.originZ, cell, desert, inner, m);
            if (!m.indices.empty()) merger.add(m, Mat4(1.0f), sand, false);
        }
}

// The road's ribbon on the driven ground: u across (0 left edge, 1 right), v along it, one
// unit per road width, so the dirt texture keeps its proportions.
engine::Mesh roadRibbon(const TrackData& t) {
    engine::Mesh m;
    const std::size_t n = std::max<std::size_t>(t.centre().size(), 3);
    const float step = t.length() / static_cast<float>(n), half = 0.5f * t.roadWidth;
    for (std::size_t i = 0; i <= n; ++i) {
        float d = step * static_cast<float>(i);
        Vec3 l = t.poseAt(d, -half).position, r = t.poseAt(d, half).position;
        Vec3 ahead = t.poseAt(d + step).position - t.poseAt(d - step).position;
        Vec3 up = glm::cross(ahead, r - l);
        if (up.y < 0.0f) up = -up;
        up = glm::length(up) > 1e-6f ? glm::normalize(up) : Vec3(0, 1, 0);
        float v = d / t.roadWidth;
        m.vertices.emplace_back(l + Vec3(0, 0.03f, 0), up, engine::Vec2(0.0f, v));
        m.vertices.emplace_back(r + Vec3(0, 0.03f, 0), up, engine::Vec2(1.0f, v));
        if (i == 0) continue;
        auto b = static_cast<unsigned>(m.vertices.size() - 4);
        unsigned quad[] = {b, b + 1, b + 3, b, b + 3, b + 2};
        // wound counter-clockwise seen from above, whichever way the track turns
        Vec3 p0 = m.vertices[b].position, p1 = m.vertices[b + 1].position, p3 = m.vertices[b + 3].position;
        if (glm::cross(p1 - p0, p3 - p0).y < 0.0f) std::swap(quad[1], quad[2]), std::swap(quad[4], quad[5]);
        m.indices.insert(m.indices.end(), std::begin(quad), std::end(quad));
    }
    return m;
}

void buildBarriers(PropPlacer& props, const TrackData& t, const std::vector<vehicle::StaticBox>& boxes,
                   const Detail& detail) {
    const std::string& style = t.look.barrierStyle;
    const float modelHeight = style == "fence" ? 1.3f : 1.2f;
    // a fence seen through stays a fence; tyres and blocks read as boxes from afar
    const bool boxesFar = style != "fence";
    const Band near{2, 100.0f, 0.0f, boxesFar ? detail.barriers : std::numeric_limits<float>::infinity()};
    const Band far{2, 100.0f, detail.barriers, detail.wholeBarriers};
    const Band farthest{2, 100.0f, detail.wholeBarriers};
    Vec3 accent(t.look.barrier);
    int segment = 0;
    for (const auto& b : boxes) {
        float length = 2.0f * b.halfExtents.z;
        int pieces = std::max(1, static_cast<int>(std::round(length)));
        float step = length / static_cast<float>(pieces);
        Mat4 box = glm::translate(Mat4(1.0f), b.center) * glm::mat4_cast(b.rotation);
        auto piece = [&](float z0, float z1) {
            return box * glm::translate(Mat4(1.0f), Vec3(0.0f, -b.halfExtents.y, 0.5f * (z0 + z1))) *
                   glm::scale(Mat4(1.0f), Vec3(1.0f, 2.0f * b.halfExtents.y / modelHeight, z1 - z0));
        };
        float runStart = -0.5f * length;
        Vec3 runTint(1.0f), allTints(0.0f);
        std::vector<Vec3> tints;
        for (int k = 0; k < pieces; ++k) {
            float z0 = -0.5f * length + static_cast<float>(k) * step;
            // tyre walls in bands of the level's colour; concrete and fence keep theirs
            bool banded = style == "tyres" && (segment++ / 2) % 2 == 0;
            Vec3 tint = banded ? accent * 6.0f : Vec3(1.0f);
            allTints += tint;
            tints.push_back(tint);
            // the shadow pass would cost more for kilometres of wall than it shows
            if (!boxesFar) {
                props.place(style, piece(z0, z0 + step), tint, false, near, b.center);
                continue;
            }
            if (k > 0 && tint != runTint) {
                props.placeBox(style, piece(runStart, z0), runTint, far, b.center);
                runStart = z0;
            }
            runTint = tint;
        }
        if (!boxesFar) continue;
        // the pieces of a box as one row: piece k lies where piece(z0, z0 + step) puts it
        props.placeRow(style,
                       piece(-0.5f * length, 0.5f * length) *
                           glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, 1.0f / static_cast<float>(pieces))),
                       tints, near, b.center);
        props.placeBox(style, piece(runStart, 0.5f * length), runTint, far, b.center);
        // further still the bands blur into one colour
        props.placeBox(style, piece(-0.5f * length, 0.5f * length), allTints / static_cast<float>(pieces),
                       farthest, b.center);
    }
}

}  // namespace

void buildScenery(engine::Scene& s, const GameAssets& assets, const TrackData& t, const HeightAt& ground) {
    engine::Runtime& rt = s.runtime();
    const std::string key = "track." + t.name;
    const int quality = rt.renderSettings().qualityLevel;
    auto& root = s.create("Scenery");
    // every mesh below is this level's alone, and goes when the race does
    root.add<engine::MeshesOwner>().prefix = key + ".";
    Merger merger(s, key + ".scenery");
    PropPlacer props(rt, assets, merger);

    TrackDistance distance(t);
    const float clear = 0.5f * t.roadWidth + TrackData::shoulder + TrackData::barrierThickness;
    Desert desert{ground, distance, clear + 25.0f, 0.5f * t.roadWidth,
                  static_cast<std::uint32_t>(t.look.scenerySeed)};

    const Detail detail = detailFor(quality);
    auto& sand = rt.assets().material(key + ".ground", t.look.ground);
    sand.texture = (assets.textures / "sand.png").string();
    buildTerrain(t.terrain(), desert, sand, detail, merger);

    auto& road = rt.assets().material(key + ".road", glm::mix(t.look.road, t.look.ground, 0.3f) * 1.15f);
    road.color.a = 1.0f;
    road.texture = (assets.textures / "dirt.png").string();
    auto& roadObject = s.create("Road", &root);
    auto& rr = roadObject.add<engine::MeshRenderer>();
    rr.mesh = &rt.assets().meshOr(key + ".ribbon", [&] { return roadRibbon(t); });
    rr.material = &road;

    buildBarriers(props, t, t.barriers(), detail);

    // the start and finish: a post at each road edge and the chequered banner between
    vehicle::Pose start = t.poseAt(0.0f);
    Mat4 gate = glm::translate(Mat4(1.0f), start.position) * glm::mat4_cast(start.rotation);
    float half = 0.5f * t.roadWidth + TrackData::shoulder + 0.6f;
    for (float side : {-half, half})
        props.place("gantry", gate * glm::translate(Mat4(1.0f), Vec3(side, 0, 0)));
    props.place("banner", gate * glm::scale(Mat4(1.0f), Vec3(2.0f * half, 1.0f, 1.0f)));

    // grandstands face the road where the crowd cheers
    for (const auto& z : t.zoneBoxes(t.clap)) {
        Mat4 m = glm::translate(Mat4(1.0f), z.center) * glm::mat4_cast(z.rotation) *
                 glm::translate(Mat4(1.0f), Vec3(clear + 2.0f, -z.center.y, 0.0f));
        props.place("stand", m);
    }

    // props beside the road and out in the desert, from the level's seed
    Random random(static_cast<std::uint32_t>(t.look.scenerySeed));
    const float density[] = {0.4f, 0.8f, 1.6f};
    const float along = 14.0f / density[std::clamp(quality, 0, 2)];
    // small props are a few pixels in the haze long before the draw distance
    const Band small{3, 100.0f, 0.0f, detail.props};
    for (float d = 20.0f; d < t.length(); d += along * random.range(0.6f, 1.4f)) {
        float side = random.next() < 0.5f ? -1.0f : 1.0f;
        float r = random.next();
        float off = clear + (r < 0.25f ? random.range(2.5f, 6.0f) : random.range(8.0f, 90.0f));
        vehicle::Pose p = t.poseAt(d, side * off);
        Vec3 at = p.position;
        if (distance(at.x, at.z, clear + 2.0f) < clear + 2.0f) continue;  // another stretch of road runs here
        at.y = desert.height(at.x, at.z);
        float yaw = random.range(0.0f, 360.0f);
        if (off < clear + 6.5f) {
            // close to the road: signs and flags, turned to face it
            float face = glm::degrees(
                std::atan2(-side * (p.rotation * Vec3(1, 0, 0)).x, -side * (p.rotation * Vec3(1, 0, 0)).z));
            props.place(random.next() < 0.5f ? "sign" : "flag", placement(at, face + 90.0f), Vec3(1.0f), true,
                        small);
        } else if (random.next() < 0.55f) {
            props.place("cactus", placement(at, yaw, Vec3(random.range(0.7f, 1.4f))), Vec3(1.0f), true,
                        small);
        } else {
            float sc = random.range(0.6f, 2.8f);
            props.place(
                "rock",
                placement(at - Vec3(0, 0.2f * sc, 0), yaw, Vec3(sc, sc * random.range(0.6f, 1.2f), sc)),
                Vec3(1.0f), true, small);
        }
    }
    merger.build(root);
}

}  // namespace scenes
