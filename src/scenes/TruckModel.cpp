#include "scenes/TruckModel.h"

#include "engine/Render.h"
#include "vehicle/TruckBody.h"

namespace scenes {

std::string bodyMaterialName(int truck) { return "truck" + std::to_string(truck) + ".body"; }
std::string wheelMaterialName(int truck) { return "truck" + std::to_string(truck) + ".wheel"; }

engine::Vec4 bodyPaint(int colour) {
    static const engine::Vec4 p[] = {{0.85f, 0.12f, 0.1f, 1},
                                     {0.15f, 0.7f, 0.2f, 1},
                                     {0.15f, 0.35f, 0.9f, 1},
                                     {0.08f, 0.08f, 0.09f, 1},
                                     {0.98f, 0.5f, 0.05f, 1}};
    return colour >= 1 && colour <= 5 ? p[colour - 1] : engine::Vec4(0.7f, 0.7f, 0.7f, 1);
}

engine::Vec4 wheelPaint(int colour) {
    static const engine::Vec4 p[] = {{0.92f, 0.92f, 0.92f, 1},
                                     {0.15f, 0.7f, 0.2f, 1},
                                     {0.15f, 0.35f, 0.9f, 1},
                                     {0.08f, 0.08f, 0.09f, 1},
                                     {0.98f, 0.5f, 0.05f, 1}};
    return colour >= 1 && colour <= 5 ? p[colour - 1] : engine::Vec4(0.2f, 0.2f, 0.2f, 1);
}

engine::Material& bodyPaletteMaterial(engine::Runtime& rt, int colour) {
    return rt.assets().material("paint.body." + std::to_string(colour), bodyPaint(colour));
}

engine::Material& wheelPaletteMaterial(engine::Runtime& rt, int colour) {
    return rt.assets().material("paint.wheel." + std::to_string(colour), wheelPaint(colour));
}

namespace {

engine::SceneObject& part(engine::Scene& s, engine::SceneObject& parent, const std::string& name,
                          const engine::Mesh& mesh, engine::Material& mat, engine::Vec3 pos) {
    auto& o = s.create(name, &parent);
    o.local.position = pos;
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh = &mesh;
    r.material = &mat;
    return o;
}

}  // namespace

void buildTruckModel(engine::Scene& s, engine::SceneObject& parent, int truck) {
    engine::Runtime& rt = s.runtime();
    constexpr float wheelRadius = vehicle::TruckShape::wheelRadius;
    // the stored paint is put on these by the garage; until then a colour per truck
    engine::Material& body = rt.assets().material(bodyMaterialName(truck), bodyPaint(1 + truck % 5));
    engine::Material& wheel = rt.assets().material(wheelMaterialName(truck), wheelPaint(1));
    engine::Material& glass = rt.assets().material("truck.glass", {0.2f, 0.25f, 0.3f, 1});
    engine::Material& chassis = rt.assets().material("truck.chassis", {0.18f, 0.18f, 0.2f, 1});

    const auto& bed = rt.assets().meshOr("truck.bed", [] { return engine::Mesh::box({2.2f, 0.7f, 3.0f}); });
    const auto& cab = rt.assets().meshOr("truck.cab", [] { return engine::Mesh::box({2.1f, 1.1f, 1.7f}); });
    const auto& window = rt.assets().meshOr("truck.window", [] {
        return engine::Mesh::box({1.9f, 0.45f, 0.1f});
    });
    const auto& frame = rt.assets().meshOr("truck.frame", [] {
        return engine::Mesh::box({2.0f, 0.3f, 5.0f});
    });
    const auto& tyre =
        rt.assets().meshOr("truck.wheel", [] { return engine::Mesh::cylinder(wheelRadius, 0.45f, 14); });

    part(s, parent, "Frame", frame, chassis, {0, 0.55f, 0});
    part(s, parent, "Bed", bed, body, {0, 1.05f, -0.95f});
    part(s, parent, "Cab", cab, body, {0, 1.25f, 1.55f});
    part(s, parent, "Windscreen", window, glass, {0, 1.5f, 2.42f});
    const float x = 1.1f, z = 1.75f;
    int n = 0;
    for (float sx : {-x, x})
        for (float sz : {-z, z})
            part(s, parent, "Wheel" + std::to_string(n++), tyre, wheel, {sx, wheelRadius, sz});
}

}  // namespace scenes
