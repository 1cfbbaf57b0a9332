#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace minimap {

// The mini-map overlay: the track outline and every truck. Drawn with plain UI widgets: it
// owns child objects with a UiRect and an Image, one dot per outline point (from the scene's
// waypoint route) and one per truck. It sits on an object with a UiRect (the panel); dots
// outside the panel are hidden. With `fitTrack` the whole outline is scaled into the panel,
// `fitMargin` in from its edges, north up; otherwise it is centred on `target`.
class MiniMap : public engine::ComponentOf<MiniMap> {
public:
    static void describe(engine::Describe<MiniMap>& d);

    engine::Ref<engine::SceneObject> target;
    float pixelsPerMetre = 0.35f;
    bool rotateWithTarget = false;  // heading up instead of north (+z) up
    bool fitTrack = false;
    float fitMargin = 12.0f;
    float trackDotSize = 4.0f;
    float truckDotSize = 10.0f;
    int maxTrackDots = 160;
    engine::Vec4 trackColor{0.9f, 0.9f, 0.85f, 0.8f};
    engine::Vec4 truckColor{0.95f, 0.3f, 0.2f, 1.0f};
    engine::Vec4 targetColor{0.2f, 0.9f, 0.3f, 1.0f};

    void onStart() override;
    void onAfterUpdate() override;

    int trackDotCount() const { return static_cast<int>(trackDots_.size()); }
    int truckDotCount() const { return static_cast<int>(truckDots_.size()); }
    // The dot drawn for a truck object, if it has one.
    engine::SceneObject* dotFor(const engine::SceneObject& truck) const;

private:
    struct TruckDot {
        engine::Handle truck;
        engine::Ref<engine::SceneObject> dot;
    };
    engine::SceneObject& makeDot(const char* name, float size, engine::Vec4 color);
    void buildOutline();
    void syncTrucks();
    struct View {
        engine::Vec3 centre{0.0f};
        float yaw = 0.0f;
        float scale = 1.0f;  // canvas units a metre
    };
    View view() const;
    void place(engine::SceneObject& dot, engine::Vec3 world, const View& v, float size);

    std::vector<engine::Vec3> outline_;
    engine::Vec3 outlineMin_{0.0f}, outlineMax_{0.0f};
    engine::Links<engine::SceneObject> trackDots_;
    std::vector<TruckDot> truckDots_;
    bool built_ = false;
};

}  // namespace minimap
