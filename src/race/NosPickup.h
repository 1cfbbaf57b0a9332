#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
}  // namespace engine

namespace race {

// A nitro pickup on the track: a truck driving through it fills its nitro meter, and the
// pickup is gone for a while.
class NosPickup : public engine::ComponentOf<NosPickup> {
public:
    static void describe(engine::Describe<NosPickup>& d);

    engine::SoundClip soundpick;
    engine::Ref<engine::ParticleSystem> pick;

    static constexpr float respawnSeconds = 10.0f;
    static constexpr float burstSeconds = 2.0f;

    void onAgain();
    void offparticle();

    void onTriggerEnter(engine::BoxCollider& other) override;

private:
    void setAvailable(bool on);
};

}  // namespace race
