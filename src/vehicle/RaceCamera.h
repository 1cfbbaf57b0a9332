#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
}

namespace vehicle {

// The race camera: follows `target` in one of its views; `changeView` moves to the next.
class RaceCamera : public engine::ComponentOf<RaceCamera> {
public:
    static const engine::ComponentType& componentType();

    static constexpr int viewCount = 3;  // near chase, far chase, high
    engine::Ref<engine::SceneObject> target;

    void changeView() { view_ = (view_ + 1) % viewCount; }
    int view() const { return view_; }

    void eachRef(const engine::RefVisitor& visit) override;

private:
    int view_ = 0;
};

}  // namespace vehicle
