#pragma once

#include "engine/Component.h"

namespace engine {
class BoxCollider;
}

namespace race {

// A generated trigger wall across the road. A truck heading for it passes it by leaving on
// the far side; backing out leaves its progress one wall short.
class RoadWall : public engine::ComponentOf<RoadWall> {
public:
    static void describe(engine::Describe<RoadWall>& d);

    int wallIndex = 1;

    void setWallIndex(int index) { wallIndex = index; }

    void onTriggerEnter(engine::BoxCollider& other) override;
    void onTriggerLeave(engine::BoxCollider& other) override;
};

}  // namespace race
