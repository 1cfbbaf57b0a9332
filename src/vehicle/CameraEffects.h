#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace vehicle {

// What the race camera shows on top of following its truck: a wider view at high speed and
// wider still under nitro, and a shake when the truck hits something hard. It sets only the
// camera's drawn extras, never where the camera is, so the race sees none of it.
class CameraEffects : public engine::ComponentOf<CameraEffects> {
public:
    static void describe(engine::Describe<CameraEffects>& d);

    float speedWidening = 6.0f;  // degrees at top speed
    float nitroWidening = 9.0f;  // degrees more while boosting
    float shakeMetres = 0.35f;   // at the hardest hit

    float shakeLevel() const { return trauma_; }

    void onAfterUpdate() override;

private:
    float widening_ = 0.0f;
    float trauma_ = 0.0f;  // 0..1, falls back to 0 within a second
    int hitsSeen_ = -1;
    engine::Handle targetSeen_;
};

}  // namespace vehicle
