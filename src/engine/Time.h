#pragma once

namespace engine {

struct Time {
    static constexpr float fixedDelta = 0.02f;
    static constexpr float maxDelta = 0.1f;

    float timeScale = 1.0f;
    float unscaledDelta = 0.0f;
    // Scaled seconds of this frame; inside a fixed step, the fixed step's scaled length.
    float delta = 0.0f;
    double time = 0.0;  // scaled seconds since the runtime started
    double unscaledTime = 0.0;
    long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
