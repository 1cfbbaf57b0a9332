#include "scenes/TruckModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <optional>

#include "engine/Render.h"
#include "state/Keys.h"

namespace scenes {

namespace {

std::string prefix(int truck, TruckPaint paint) {
    return (paint == TruckPaint::Player ? "player.truck" : "truck") + std::to_string(truck);
}

bool validColour(int colour) { return colour >= 1 && colour <= 5; }

// Metres from a wheel past which it is drawn plain, by quality: there a wheel is a score of
// pixels high, and its treads, spokes and hub cost the vertex work of a whole truck.
constexpr float plainWheelFrom[] = {20.0f, 30.0f, 45.0f};
constexpr int plainWheelSides = 10;

// A flat piece of a plain wheel with corners in order round its edge, `colour` per vertex,
// wound to face along `n`.
template <std::size_t N>
void face(engine::Mesh& m, const std::array<engine::Vec3, N>& c, engine::Vec3 n, engine::Vec3 colour) {
    const auto base = static_cast<unsigned>(m.vertices.size());
    for (engine::Vec3 p : c) m.vertices.emplace_back(p, n, engine::Vec2(0.0f), colour);
    const bool along = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), n) >= 0.0f;
    for (unsigned k = 1; k + 1 < N; ++k)
        for (unsigned v : {0u, along ? k : k + 1, along ? k + 1 : k}) m.indices.push_back(base + v);
}

// Round the x axis, from angle step `i` to the next: where a wheel of `radius` meets it.
engine::Vec3 around(int i, float x, float radius) {
    const float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / plainWheelSides;
    return {x, radius * std::cos(a), radius * std::sin(a)};
}

// What a plain wheel is built from, measured from model node `n`'s tyre and rim; none
// without them.
struct WheelMeasures {
    float radius, halfWidth, rimRadius;
    engine::Vec3 black;  // the tyre's colour
    // wheels that measure the same share their plain meshes, so a truck's four are drawn in
    // one call, not four
    std::string key() const {
        std::string k;
        for (float f : {radius, halfWidth, rimRadius, black.r, black.g, black.b})
            k += " " + std::to_string(f);
        return k;
    }
};
std::optional<WheelMeasures> measureWheel(const ModelNode& n) {
    const ModelPart *tyre = nullptr, *rim = nullptr;
    for (const ModelPart& p : n.parts) {
        if (p.material == "tyre") tyre = &p;
        if (p.material == "rim") rim = &p;
    }
    if (!tyre || !rim || tyre->mesh.vertices.empty() || rim->mesh.vertices.empty()) return std::nullopt;
    // how far a part reaches from the axle, and to either side of the wheel's middle
    auto extent = [](const ModelPart& p) {
        engine::Vec2 e(0.0f);
        for (const engine::Vertex& v : p.mesh.vertices)
            e = glm::max(e, engine::Vec2(std::hypot(v.position.y, v.position.z), std::abs(v.position.x)));
        return e;
    };
    const float radius = extent(*tyre).x;
    return WheelMeasures{radius, extent(*tyre).y, std::min(extent(*rim).x, radius),
                         engine::Vec3(tyre->color)};
}

// A plain wheel: a band and two side walls in the tyre's colour, and the rim's disc on each
// face for the paint.
struct PlainWheel {
    engine::Mesh tyre, rim;
};
PlainWheel plainWheel(const WheelMeasures& m) {
    const float radius = m.radius, halfWidth = m.halfWidth, rimRadius = m.rimRadius;
    const engine::Vec3 black = m.black;
    PlainWheel w;
    for (int i = 0; i < plainWheelSides; ++i) {
        const engine::Vec3 out = glm::normalize(around(i, 0.0f, 1.0f) + around(i + 1, 0.0f, 1.0f));
        face(w.tyre,
             std::array{around(i, -halfWidth, radius), around(i, halfWidth, radius),
                        around(i + 1, halfWidth, radius), around(i + 1, -halfWidth, radius)},
             out, black);
        for (float x : {-halfWidth, halfWidth}) {
            const engine::Vec3 side(x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
            face(w.tyre,
                 std::array{around(i, x, rimRadius), around(i, x, radius), around(i + 1, x, radius),
                            around(i + 1, x, rimRadius)},
                 side, black);
            face(w.rim,
                 std::array{engine::Vec3(x, 0, 0), around(i, x, rimRadius), around(i + 1, x, rimRadius)},
                 side, engine::Vec3(1.0f));
        }
    }
    return w;
}

}  // namespace

std::string bodyMaterialName(int truck, TruckPaint paint) { return prefix(truck, paint) + ".body"; }
std::string wheelMaterialName(int truck, TruckPaint paint) { return prefix(truck, paint) + ".wheel"; }

engine::Vec4 bodyPaint(int colour) {
    static const engine::Vec4 p[] = {{0.85f, 0.12f, 0.1f, 1},
                                     {0.15f, 0.7f, 0.2f, 1},
                                     {0.15f, 0.35f, 0.9f, 1},
                                     {0.08f, 0.08f, 0.09f, 1},
                                     {0.98f, 0.5f, 0.05f, 1}};
    return validColour(colour) ? p[colour - 1] : engine::Vec4(0.7f, 0.7f, 0.7f, 1);
}

engine::Vec4 wheelPaint(int colour) {
    static const engine::Vec4 p[] = {{0.92f, 0.92f, 0.92f, 1},
                                     {0.15f, 0.7f, 0.2f, 1},
                                     {0.15f, 0.35f, 0.9f, 1},
                                     {0.08f, 0.08f, 0.09f, 1},
                                     {0.98f, 0.5f, 0.05f, 1}};
    return validColour(colour) ? p[colour - 1] : engine::Vec4(0.2f, 0.2f, 0.2f, 1);
}

engine::Material& bodyPaletteMaterial(engine::Runtime& rt, int colour) {
    return rt.assets().material("paint.body." + std::to_string(colour), bodyPaint(colour));
}

engine::Material& wheelPaletteMaterial(engine::Runtime& rt, int colour) {
    return rt.assets().material("paint.wheel." + std::to_string(colour), wheelPaint(colour));
}

void buildTruckModel(engine::Scene& s, engine::SceneObject& parent, int truck, const ModelAsset& model,
                     const vehicle::TruckData& data, TruckPaint paint) {
    engine::Runtime& rt = s.runtime();
    engine::Material& body = rt.assets().material(bodyMaterialName(truck, paint), data.bodyColor);
    engine::Material& wheel = rt.assets().material(wheelMaterialName(truck, paint), data.wheelColor);
    body.specular = 0.6f;
    wheel.specular = 0.5f;
    if (paint == TruckPaint::Player) {
        int b = rt.prefs().getInt(state::keys::CarColor(truck + 1));
        int w = rt.prefs().getInt(state::keys::CarColorwheel(truck + 1));
        body.color = validColour(b) ? bodyPaint(b) : data.bodyColor;
        wheel.color = validColour(w) ? wheelPaint(w) : data.wheelColor;
    }
    instantiate(s, model, parent, [&](const std::string& name) -> engine::Material* {
        if (name == "body") return &body;
        if (name == "rim") return &wheel;
        return nullptr;
    });
    // Each wheel takes turns with a plain one of its size, measured from the wheel itself.
    const float plainFrom = plainWheelFrom[std::clamp(rt.renderSettings().qualityLevel, 0, 2)];
    for (const ModelNode& n : model.nodes) {
        if (n.name.rfind("Wheel", 0) != 0) continue;
        engine::SceneObject* drawn = nullptr;
        for (const auto& c : parent.children())
            if (c->name == n.name) drawn = c.get();
        if (!drawn) continue;
        std::optional<WheelMeasures> measures = measureWheel(n);
        if (!measures) continue;  // nothing to take its size from: the wheel keeps its detail
        const std::string key = model.file + "/plain wheel" + measures->key();
        if (!rt.assets().hasMesh(key + ".tyre")) {
            PlainWheel w = plainWheel(*measures);
            rt.assets().addMesh(key + ".tyre", std::move(w.tyre), true);
            rt.assets().addMesh(key + ".rim", std::move(w.rim), true);
        }
        for (const auto& c : drawn->components())
            if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) {
                r->range.until = plainFrom;
                r->range.fromObject = true;
            }
        for (auto [part, material] :
             {std::pair{".tyre", &rt.assets().material("model.tinted")}, std::pair{".rim", &wheel}}) {
            auto& r = drawn->add<engine::MeshRenderer>();
            r.mesh = &rt.assets().mesh(key + part);
            r.material = material;
            r.range.from = plainFrom;
            r.range.fromObject = true;
        }
    }
}

}  // namespace scenes
