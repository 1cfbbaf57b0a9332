#pragma once

#include "engine/Component.h"

namespace frontend {

// Lighter graphics for low-memory phones, applied when its scene starts.
class OptimizeGame : public engine::ComponentOf<OptimizeGame> {
public:
    static void describe(engine::Describe<OptimizeGame>& d);

    static constexpr int qualityLevel = 1;
    static constexpr int particleLimit = 50;
    static constexpr float farClip = 100.0f;

    void onStart() override;
};

}  // namespace frontend
