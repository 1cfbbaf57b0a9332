/*
 * Keeps a panel of dots in step with the track and the trucks. onStart makes sure of a panel and
 * runs the first update; from then on onAfterUpdate brings the dot lists up to date, takes one
 * View for the frame and puts the dots through place. The View (centre, yaw, scale) is the sole
 * link between world and panel, so track and truck dots always agree. outline_ and trackDots_ are
 * filled in step and read by the same index.
 */
#include "minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace minimap {

void MiniMap::describe(engine::Describe<MiniMap>& d) {
    d.name("MiniMap");
    d.links("trackDots", &MiniMap::trackDots_);
    d.link("target", &MiniMap::target);
}

engine::SceneObject& MiniMap::makeDot(const char* name, float size, engine::Vec4 color) {
    engine::SceneObject& dot = scene().create(name, &object());
    auto& r = dot.add<engine::UiRect>();
    // Anchored and pivoted at the middle, so a dot's position is its offset from the panel's
    // centre, which is what place computes.
    r.anchorMin = r.anchorMax = r.pivot = engine::Vec2(0.5f);
    r.size = engine::Vec2(size);
    dot.add<engine::Image>().color = color;
    return dot;
}

void MiniMap::onStart() {
    // view and place read the panel's UiRect without a check, so one has to exist before the first
    // update.
    if (!get<engine::UiRect>()) {
        auto& r = object().add<engine::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = engine::Vec2(1.0f, 0.0f);
        r.size = engine::Vec2(220.0f);
        r.position = engine::Vec2(-20.0f, 20.0f);
    }
    if (!get<engine::Image>()) object().add<engine::Image>().color = engine::Vec4(0.0f, 0.0f, 0.0f, 0.35f);
    buildOutline();
    syncTrucks();
    onAfterUpdate();
}

void MiniMap::buildOutline() {
    auto* route = runtime().findFirst<vehicle::WaypointRoute>();
    // built_ stays false without a usable route, and onAfterUpdate tries again each frame until
    // one turns up. Once built, the outline is not read again.
    if (!route || route->size() == 0) return;
    built_ = true;
    int n = route->size();
    // Rounded up so the dots stay within maxTrackDots: 400 points with a limit of 160 give (400 +
    // 159) / 160 = 3, and every third point makes 134 dots. The inner max keeps a limit of 0 from
    // dividing by zero.
    int every = std::max(1, (n + maxTrackDots - 1) / std::max(maxTrackDots, 1));
    for (int i = 0; i < n; i += every) {
        outline_.push_back(route->at(i));
        trackDots_.emplace_back(&makeDot("TrackDot", trackDotSize, trackColor));
    }
    outlineMin_ = outlineMax_ = outline_.front();
    for (engine::Vec3 p : outline_) {
        outlineMin_ = glm::min(outlineMin_, p);
        outlineMax_ = glm::max(outlineMax_, p);
    }
}

void MiniMap::syncTrucks() {
    std::vector<vehicle::VehicleController*> trucks;
    // With a physics world a deactivated truck is left out, and so loses its dot below until it is
    // active again.
    if (auto* world = runtime().findFirst<vehicle::PhysicsWorld>()) {
        for (const auto& v : world->vehicles())
            if (v && v->object().activeInHierarchy()) trucks.push_back(v.get());
    } else {
        trucks = runtime().findAll<vehicle::VehicleController>();
    }
    // dots of trucks that are gone go too
    std::erase_if(truckDots_, [&](TruckDot& d) {
        bool live = std::any_of(trucks.begin(), trucks.end(),
                                [&](auto* t) { return t->object().handle() == d.truck; });
        if (!live && d.dot) runtime().destroy(*d.dot);
        // An entry whose dot object has gone is dropped as well, so the loop below makes its truck
        // a new one in the same call.
        return !live || !d.dot;
    });
    for (auto* t : trucks) {
        engine::Handle h = t->object().handle();
        if (std::none_of(truckDots_.begin(), truckDots_.end(),
                         [&](const TruckDot& d) { return d.truck == h; }))
            truckDots_.push_back({h, &makeDot("TruckDot", truckDotSize, truckColor)});
    }
}

engine::SceneObject* MiniMap::dotFor(const engine::SceneObject& truck) const {
    for (const TruckDot& d : truckDots_)
        if (d.truck == truck.handle()) return d.dot.get();
    return nullptr;
}

MiniMap::View MiniMap::view() const {
    engine::SceneObject* t = target.get();
    if (fitTrack && !outline_.empty()) {
        // the dots' centres keep the margin and half a dot from the edges
        engine::Vec2 room = get<engine::UiRect>()->size - engine::Vec2(2.0f * fitMargin + trackDotSize);
        engine::Vec3 extent = outlineMax_ - outlineMin_;
        // A 220-unit panel with margin 12 and dots of 4 leaves 192; a track of 600 by 300 m then
        // gets min(0.32, 0.64) = 0.32. Extents count as at least 1 m, so a single point or a
        // straight line does not divide by zero.
        float scale = std::min(room.x / std::max(extent.x, 1.0f), room.y / std::max(extent.z, 1.0f));
        return {0.5f * (outlineMin_ + outlineMax_), 0.0f, std::max(scale, 0.0f)};
    }
    View v{t ? t->position() : engine::Vec3(0.0f), 0.0f, pixelsPerMetre};
    if (t && rotateWithTarget) {
        engine::Vec3 f = t->forward();
        // A target pointing almost straight up or down has no usable heading, and the map stays
        // north up. Facing +z gives yaw 0, facing +x a quarter turn.
        if (f.x * f.x + f.z * f.z > 1e-4f) v.yaw = std::atan2(f.x, f.z);
    }
    return v;
}

void MiniMap::place(engine::SceneObject& dot, engine::Vec3 world, const View& v, float size) {
    engine::Vec3 d = world - v.centre;
    float c = std::cos(v.yaw), s = std::sin(v.yaw);
    // turn the world so the target heads up; canvas y grows downwards
    float x = d.x * c - d.z * s;
    // For a target facing +x, c = 0 and s = 1: a point 10 m ahead has d = (10, 0) and becomes x =
    // 0, z = 10, which at scale 0.35 lies 3.5 units above the centre.
    float z = d.x * s + d.z * c;
    engine::Vec2 p(x * v.scale, -z * v.scale);
    // Half the panel less half the dot, so a dot disappears before it would stick out: a dot of 10
    // in a panel of 220 may be up to 105 from the centre.
    engine::Vec2 half = 0.5f * (get<engine::UiRect>()->size - engine::Vec2(size));
    bool inside = std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y;
    dot.setActive(inside);
    if (inside) dot.get<engine::UiRect>()->position = p;
}

void MiniMap::onAfterUpdate() {
    if (!built_) buildOutline();
    syncTrucks();
    engine::SceneObject* t = target.get();
    // Taken after buildOutline, since a fitted view depends on the outline's bounds; until there
    // is an outline it follows the target instead.
    const View v = view();
    for (std::size_t i = 0; i < trackDots_.size(); ++i)
        if (auto* dot = trackDots_[i].get()) place(*dot, outline_[i], v, trackDotSize);
    for (const TruckDot& d : truckDots_) {
        auto* dot = d.dot.get();
        auto* truck = engine::HandleTable::object(d.truck);
        if (!dot || !truck) continue;
        bool isTarget = t && truck == t;
        // Set each frame, so the colours follow when `target` changes to another truck.
        dot->get<engine::Image>()->color = isTarget ? targetColor : truckColor;
        place(*dot, truck->position(), v, truckDotSize);
    }
}

}  // namespace minimap
