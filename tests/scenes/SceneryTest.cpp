#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>

#include "GameScenesFixture.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "state/Scenes.h"
#include "state/Tags.h"

namespace {

struct Version {
    const engine::MeshRenderer* renderer;
    std::size_t triangles;
};

// The scenery's renderers that take turns by distance, by the area they are measured from.
std::map<std::pair<std::pair<float, float>, std::pair<float, float>>, std::vector<Version>> turnTaking(
    engine::Runtime& rt) {
    std::map<std::pair<std::pair<float, float>, std::pair<float, float>>, std::vector<Version>> areas;
    for (engine::MeshRenderer* r : rt.findAll<engine::MeshRenderer>()) {
        if (r->range.always() || r->range.fromObject || !r->mesh) continue;  // a wheel goes with its truck
        const auto& a = r->range;
        areas[{{a.areaMin.x, a.areaMin.y}, {a.areaMax.x, a.areaMax.y}}].push_back(
            {r, r->mesh->indices.size() / 3 * std::max<std::size_t>(1, r->copies.size())});
    }
    return areas;
}

bool isGround(const engine::MeshRenderer& r) {
    return r.material && r.material->texture.find("sand") != std::string::npos;
}

// The versions of the ground by the road, each of its squares at each detail.
std::vector<const engine::MeshRenderer*> groundVersions(engine::Runtime& rt) {
    std::vector<const engine::MeshRenderer*> out;
    for (const auto& [area, list] : turnTaking(rt))
        for (const Version& v : list)
            if (isGround(*v.renderer)) out.push_back(v.renderer);
    return out;
}

// Triangle `t` (its first index) of a renderer's mesh, in the world.
std::array<engine::Vec3, 3> triangle(const engine::MeshRenderer& r, std::size_t t) {
    const engine::Mat4 world = r.object().worldMatrix();
    std::array<engine::Vec3, 3> p;
    for (std::size_t k = 0; k < 3; ++k)
        p[k] = engine::Vec3(world * engine::Vec4(r.mesh->vertices[r.mesh->indices[t + k]].position, 1.0f));
    return p;
}

// Where a player's eye can be: along the road, at the roadside and out in the desert.
std::vector<engine::Vec3> eyes(engine::Runtime& rt) {
    const engine::SceneObject* road = rt.findByName("Road");
    const auto& path = road->get<engine::MeshRenderer>()->mesh->vertices;
    std::vector<engine::Vec3> out;
    for (std::size_t i = 0; i < path.size(); i += 7)
        for (float side : {0.0f, 35.0f, -120.0f})
            out.push_back(path[i].position + engine::Vec3(side, 3.0f, 0));
    return out;
}

class Scenery : public testing_support::GameScenesTest, public testing::WithParamInterface<int> {};

TEST_P(Scenery, ShowsOneVersionOfEveryAreaFromAnyEyeAndLessDetailFarAway) {
    runtime.renderSettings().qualityLevel = GetParam();
    for (int level : {1, 2, 10}) {
        SCOPED_TRACE(level);
        load(state::scenes::firstLevel + level - 1);
        auto areas = turnTaking(runtime);
        ASSERT_GT(areas.size(), 10u);
        // terrain by the road and tyre walls or blocks have three versions (the terrain two at
        // the lowest quality, which never draws every vertex); a fence only one; small props
        // one that ends in the haze
        std::size_t barrierAreas = 0, propAreas = 0;
        for (const auto& [area, list] : areas) {
            std::set<float> bands;
            for (const Version& v : list) bands.insert(v.renderer->range.from);
            if (bands.size() == 1) {
                ++propAreas;
                continue;
            }
            bool ground = isGround(*list.front().renderer);
            EXPECT_EQ(bands.size(), ground && GetParam() == 0 ? 2u : 3u);
            barrierAreas += !ground;
            // nearer versions are finer: more triangles for the same area
            std::map<float, std::size_t> byBand;
            for (const Version& v : list) byBand[v.renderer->range.from] += v.triangles;
            for (auto it = byBand.begin(); std::next(it) != byBand.end(); ++it)
                EXPECT_GT(it->second, std::next(it)->second);
        }
        EXPECT_EQ(barrierAreas > 0, level != 2);  // level 2's barriers are fences
        EXPECT_GT(propAreas, 0u);

        for (engine::Vec3 eye : eyes(runtime))
            for (const auto& [area, list] : areas) {
                std::set<float> shown;
                bool endless = false;
                for (const Version& v : list) {
                    if (v.renderer->range.holds(eye, engine::Vec3(0.0f)))
                        shown.insert(v.renderer->range.from);
                    endless = endless || v.renderer->range.until == std::numeric_limits<float>::infinity();
                }
                // never two at once, and what reaches the horizon is never missing
                ASSERT_LE(shown.size(), 1u) << "eye " << eye.x << ", " << eye.z;
                if (endless) {
                    ASSERT_EQ(shown.size(), 1u) << "eye " << eye.x << ", " << eye.z;
                }
            }
    }
}

// Triangles by the squares of the ground their outlines touch, to ask which lie over a point.
class TrianglesOver {
public:
    explicit TrianglesOver(float bucket) : bucket_(bucket) {}
    void add(const std::array<engine::Vec3, 3>& p) {
        float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
        float z0 = std::min({p[0].z, p[1].z, p[2].z}), z1 = std::max({p[0].z, p[1].z, p[2].z});
        for (int bz = cellOf(z0); bz <= cellOf(z1); ++bz)
            for (int bx = cellOf(x0); bx <= cellOf(x1); ++bx) buckets_[{bx, bz}].push_back(p);
    }
    // the height over (x, z) of a triangle that spans it, if one does
    static bool heightIn(const std::array<engine::Vec3, 3>& p, float x, float z, float& y) {
        float d = (p[1].z - p[2].z) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].z - p[2].z);
        if (std::abs(d) < 1e-6f) return false;
        float a = ((p[1].z - p[2].z) * (x - p[2].x) + (p[2].x - p[1].x) * (z - p[2].z)) / d;
        float b = ((p[2].z - p[0].z) * (x - p[2].x) + (p[0].x - p[2].x) * (z - p[2].z)) / d;
        float c = 1.0f - a - b;
        if (a < 0.0f || b < 0.0f || c < 0.0f) return false;
        y = a * p[0].y + b * p[1].y + c * p[2].y;
        return true;
    }
    const std::vector<std::array<engine::Vec3, 3>>& near(float x, float z) const {
        static const std::vector<std::array<engine::Vec3, 3>> none;
        auto it = buckets_.find({cellOf(x), cellOf(z)});
        return it == buckets_.end() ? none : it->second;
    }
    bool covers(float x, float z) const {
        float y = 0.0f;
        for (const auto& p : near(x, z))
            if (heightIn(p, x, z, y)) return true;
        return false;
    }

private:
    int cellOf(float v) const { return static_cast<int>(std::floor(v / bucket_)); }
    float bucket_;
    std::map<std::pair<int, int>, std::vector<std::array<engine::Vec3, 3>>> buckets_;
};

// Back faces are not drawn, so the ground's surface must face up, and the skirt hanging from
// an edge of the ground must face away from the ground it hangs from: toward the neighbour
// whose edge may lie lower, or into a hole left under the road. Facing the other way, the
// gap would show the sky.
TEST_P(Scenery, TheGroundFacesUpAndItsSkirtsFaceAwayFromIt) {
    runtime.renderSettings().qualityLevel = GetParam();
    load(state::scenes::firstLevel + 9);
    std::size_t squares = 0, skirts = 0;
    for (const engine::MeshRenderer* r : groundVersions(runtime)) {
        ++squares;
        TrianglesOver surface(4.0f);
        std::vector<std::array<engine::Vec3, 3>> hanging;
        for (std::size_t t = 0; t + 2 < r->mesh->indices.size(); t += 3) {
            auto p = triangle(*r, t);
            engine::Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
            if (glm::length(n) < 1e-6f) continue;
            n = glm::normalize(n);
            if (std::abs(n.y) > 0.01f) {
                ASSERT_GT(n.y, 0.0f) << "a ground triangle faces down at " << p[0].x << ", " << p[0].z;
                surface.add(p);
            } else {
                hanging.push_back(p);
            }
        }
        for (const auto& p : hanging) {
            ++skirts;
            engine::Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
            engine::Vec3 mid = (p[0] + p[1] + p[2]) / 3.0f;
            engine::Vec2 ahead = engine::Vec2(mid.x, mid.z) + 0.25f * engine::Vec2(n.x, n.z);
            engine::Vec2 behind = engine::Vec2(mid.x, mid.z) - 0.25f * engine::Vec2(n.x, n.z);
            ASSERT_TRUE(surface.covers(behind.x, behind.y) && !surface.covers(ahead.x, ahead.y))
                << "a skirt faces into its ground at " << mid.x << ", " << mid.z;
        }
    }
    EXPECT_GT(squares, 10u);
    EXPECT_GT(skirts, 100u);
}

// The ground is left out under the road, where the ribbon covers it, and nowhere else: a
// hole the ribbon does not cover shows the sky through the ground.
TEST_P(Scenery, TheGroundLeavesOutOnlyWhatTheRoadCovers) {
    runtime.renderSettings().qualityLevel = GetParam();
    load(state::scenes::firstLevel + 9);
    const auto* road = runtime.findByName("Road")->get<engine::MeshRenderer>();
    TrianglesOver ribbon(8.0f);
    for (std::size_t t = 0; t + 2 < road->mesh->indices.size(); t += 3) ribbon.add(triangle(*road, t));
    std::size_t versions = 0, left = 0;
    for (const engine::MeshRenderer* r : groundVersions(runtime)) {
        ++versions;
        TrianglesOver surface(4.0f);
        for (std::size_t t = 0; t + 2 < r->mesh->indices.size(); t += 3) {
            auto p = triangle(*r, t);
            if (glm::cross(p[1] - p[0], p[2] - p[0]).y > 1e-6f) surface.add(p);
        }
        // off the lattice's lines, so no point lies on an edge between two triangles
        const engine::Vec2 lo = r->range.areaMin, hi = r->range.areaMax;
        for (float z = lo.y + 0.37f; z < hi.y; z += 1.0f)
            for (float x = lo.x + 0.37f; x < hi.x; x += 1.0f) {
                if (surface.covers(x, z)) continue;
                ++left;
                ASSERT_TRUE(ribbon.covers(x, z))
                    << "a hole in the ground beside the road at " << x << ", " << z;
            }
    }
    EXPECT_GT(versions, 10u);
    EXPECT_GT(left, 1000u) << "the ground under the road is drawn";
}

// Wherever the road's ribbon lies, every version of the ground beneath it lies lower, or the
// sand shows through the road as streaks. Only the sharp lip of a jump, which neither the
// ribbon's steps nor the ground's cells follow exactly, may leave a few points a little over.
TEST_F(Scenery, EveryVersionOfTheGroundLiesBelowTheRoad) {
    load(state::scenes::firstLevel + 9);
    using engine::Vec3;
    TrianglesOver ground(4.0f);
    for (engine::MeshRenderer* r : runtime.findAll<engine::MeshRenderer>()) {
        if (!r->mesh || !isGround(*r)) continue;
        for (std::size_t t = 0; t + 2 < r->mesh->indices.size(); t += 3) ground.add(triangle(*r, t));
    }
    const auto* road = runtime.findByName("Road")->get<engine::MeshRenderer>();
    std::size_t checked = 0, over = 0;
    for (std::size_t t = 0; t + 2 < road->mesh->indices.size(); t += 3) {
        auto q = triangle(*road, t);
        for (Vec3 w :
             {Vec3(1.0f / 3.0f), Vec3(0.6f, 0.2f, 0.2f), Vec3(0.2f, 0.6f, 0.2f), Vec3(0.2f, 0.2f, 0.6f)}) {
            Vec3 s = w.x * q[0] + w.y * q[1] + w.z * q[2];
            for (const auto& p : ground.near(s.x, s.z)) {
                float y = 0.0f;
                if (!TrianglesOver::heightIn(p, s.x, s.z, y)) continue;
                ++checked;
                if (y < s.y) continue;
                ++over;
                EXPECT_LT(y - s.y, 0.1f) << "sand over the road at " << s.x << ", " << s.z;
            }
        }
    }
    EXPECT_GT(checked, 1000u);
    EXPECT_LE(over, checked / 1000) << over << " of " << checked << " points of the road lie under the sand";
}

INSTANTIATE_TEST_SUITE_P(EachQuality, Scenery, testing::Values(0, 1, 2));

// Without a shadow map the trucks get a disc under them; the merged blocks of scenery, a
// hundred metres across, cast in the map alone.
TEST_F(Scenery, OnlyTheTrucksAskForADiscUnderThemWithoutAShadowMap) {
    runtime.renderSettings().qualityLevel = 0;
    load(state::scenes::firstLevel + 4);
    int trucks = 0, blocks = 0;
    for (engine::ShadowCaster* c : runtime.findAll<engine::ShadowCaster>()) {
        const engine::SceneObject& o = c->object();
        bool truck = o.tag == state::tags::player || o.tag == state::tags::ai;
        EXPECT_EQ(c->blob, truck) << o.path();
        trucks += truck;
        blocks += !truck;
    }
    EXPECT_EQ(trucks, 5);
    EXPECT_GT(blocks, 0);
}

TEST(DrawRange, HoldsFromItsNearEdgeUpToButNotIncludingItsFarEdge) {
    engine::DrawRange r{10.0f, 50.0f, {0.0f, 0.0f}, {100.0f, 20.0f}};
    struct Case {
        engine::Vec3 eye;
        bool holds;
    } cases[] = {
        {{50.0f, 8.0f, 10.0f}, false},   // over the area: nearer than 10 m
        {{50.0f, 0.0f, 30.0f}, true},    // 10 m past its edge, height ignored
        {{-30.0f, 0.0f, -30.0f}, true},  // off a corner, about 42 m away
        {{150.0f, 0.0f, 10.0f}, false},  // 50 m away: the far edge is not held
        {{50.0f, 0.0f, -29.0f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.holds(c.eye, engine::Vec3(0.0f)), c.holds) << c.eye.x << ", " << c.eye.z;
    EXPECT_TRUE(engine::DrawRange{}.always());
    EXPECT_TRUE(engine::DrawRange{}.holds({1e6f, 0.0f, 1e6f}, engine::Vec3(0.0f)));
}

}  // namespace
