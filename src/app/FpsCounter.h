#pragma once

#include "engine/Component.h"

namespace engine {
class Runtime;
}

namespace app {

// `--fps`: frames per second of real time, in the top left corner over every scene, counted
// over half a second so the figure can be read.
class FpsCounter : public engine::ComponentOf<FpsCounter> {
public:
    static void describe(engine::Describe<FpsCounter>& d);
    void onUpdate() override;

private:
    int frames_ = 0;
    float elapsed_ = 0.0f;
};

// The counter on an object of its own that survives scene loads.
void addFpsCounter(engine::Runtime& runtime);

}  // namespace app
