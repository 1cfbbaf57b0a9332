#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace vehicle {

// The race camera: follows `target` smoothly in one of its views (near chase, far chase,
// high); `changeView` moves to the next. It moves its own object, which carries the
// engine::Camera.
class RaceCamera : public engine::ComponentOf<RaceCamera> {
public:
    static void describe(engine::Describe<RaceCamera>& d);

    static constexpr int viewCount = 3;  // near chase, far chase, high
    engine::Ref<engine::SceneObject> target;
    float followRate = 5.0f;  // how fast it closes on its place, per second

    void changeView() { view_ = (view_ + 1) % viewCount; }
    int view() const { return view_; }

    void onStart() override;
    void onAfterUpdate() override;

    // Where the current view wants the camera, for a target at `position` heading `heading`.
    engine::Vec3 viewPlace(engine::Vec3 position, engine::Vec3 heading) const;

private:
    void follow(float dt, bool snap);

    int view_ = 0;
    bool placed_ = false;
    engine::Vec3 heading_{0.0f, 0.0f, 1.0f};
    engine::Handle followed_;
    int teleportsSeen_ = 0;
};

}  // namespace vehicle
