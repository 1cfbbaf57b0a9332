/*
 * Counts updates and real time together, and rewrites its label once at least half a second has
 * gone by, then starts both counts again. With 31 frames in 0.517 s the label reads "60 fps".
 */
#include "app/FpsCounter.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/UiKit.h"

namespace app {

void FpsCounter::describe(engine::Describe<FpsCounter>& d) { d.name("FpsCounter"); }

void FpsCounter::onUpdate() {
    ++frames_;
    // Unscaled time keeps the figure right when the game's time scale changes.
    elapsed_ += runtime().time().unscaledDelta;
    if (elapsed_ < 0.5f) return;
    if (auto* label = get<engine::TextLabel>())
        label->text =
            std::to_string(static_cast<int>(std::lround(static_cast<float>(frames_) / elapsed_))) + " fps";
    frames_ = 0;
    elapsed_ = 0.0f;
}

void addFpsCounter(engine::Runtime& runtime) {
    auto& label = engine::ui::label(runtime.activeScene(), nullptr, "FpsCounter", engine::ui::topLeft, {8, 4},
                                    {120, 28}, "", 22, engine::ui::colour::gold);
    label.align = engine::TextAlign::Left;
    label.object().add<FpsCounter>();
    runtime.markSurvive(label.object());
}

}  // namespace app
