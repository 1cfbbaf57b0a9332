#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace scenes {

// Leans the drawn body ("Body") of a truck further into its springs' roll. The physics
// rolls the chassis under half a degree in an ordinary bend, too little to see from the
// chase camera, so the drawn body adds a few times that roll of its own about the axles,
// up to a few degrees. Pitch and the chassis's own tilt stay as the physics has them.
class BodyLean : public engine::ComponentOf<BodyLean> {
public:
    static void describe(engine::Describe<BodyLean>& d);
    void onUpdate() override;

    static constexpr float gain = 4.0f;         // drawn roll against the springs' roll
    static constexpr float mostDegrees = 4.0f;  // the drawn roll grows no further than this

    // The drawn roll for a roll of the springs, both in degrees, positive onto the right:
    // `gain` times as much, up to `mostDegrees` unless the springs lean further themselves.
    static float drawnRoll(float springRoll);
    // Degrees the springs roll the chassis, from the four suspension lengths (front left,
    // front right, rear left, rear right, metres) across the track between the wheels.
    static float springRoll(const float (&lengths)[4]);

private:
    std::optional<engine::Vec3> rest_;  // where the model puts the body, found on the first frame
};

}  // namespace scenes
