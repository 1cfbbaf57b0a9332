#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class BoxCollider;
class Image;
}  // namespace engine

namespace race {

// Warns the driver while the truck points against the track inside a "Wrongway" volume and
// cheers it on through "Clap" volumes. The warning lives on the image's scene object.
class WrongWay : public engine::ComponentOf<WrongWay> {
public:
    static void describe(engine::Describe<WrongWay>& d);

    engine::Ref<engine::Image> WrongWayImage;
    engine::SoundClip crowdsound;

    // Turned this far (degrees) from the track's direction, the truck is going the wrong way.
    static constexpr float warningAngle = 100.0f;
    // The angle comes out of acos in floats, a few 1e-5 degrees off: a truck turned
    // exactly to the limit must still be warned.
    static constexpr float angleTolerance = 1e-3f;

    void onStart() override;
    void onTriggerEnter(engine::BoxCollider& other) override;
    void onTriggerStay(engine::BoxCollider& other) override;
};

}  // namespace race
