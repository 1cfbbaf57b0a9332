#include "scenes/TruckModel.h"

#include "engine/Render.h"
#include "state/Keys.h"

namespace scenes {

namespace {

std::string prefix(int truck, TruckPaint paint) {
    return (paint == TruckPaint::Player ? "player.truck" : "truck") + std::to_string(truck);
}

bool validColour(int colour) { return colour >= 1 && colour <= 5; }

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
}

}  // namespace scenes
