#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {
class BoxCollider;
}

namespace race {

// Plays one of its clips, picked at random, each time its object enters a "Chase" volume.
class ChaseSounds : public engine::ComponentOf<ChaseSounds> {
public:
    static void describe(engine::Describe<ChaseSounds>& d);

    std::vector<engine::SoundClip> ChaseSoundsEffect;

    ChaseSounds();
    // Makes the picks repeatable (tests, recorded runs).
    void seed(std::uint32_t value) { random_.seed(value); }

    void onTriggerEnter(engine::BoxCollider& other) override;

private:
    std::mt19937 random_;
};

}  // namespace race
