#pragma once

#include "engine/Component.h"

namespace frontend {

// F5 switches between full screen and a 1280 x 720 window.
class FullScreenOption : public engine::ComponentOf<FullScreenOption> {
public:
    static void describe(engine::Describe<FullScreenOption>& d);

    static constexpr int windowWidth = 1280;
    static constexpr int windowHeight = 720;

    void onUpdate() override;
};

}  // namespace frontend
