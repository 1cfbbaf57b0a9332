/*
 * F5 toggles the display mode, judged by the render settings at each press rather than a flag of
 * its own, so changes made elsewhere are respected.
 */
#include "frontend/FullScreenOption.h"

#include "engine/Runtime.h"

namespace frontend {

void FullScreenOption::describe(engine::Describe<FullScreenOption>& d) { d.name("FullScreenOption"); }

void FullScreenOption::onUpdate() {
    if (!runtime().input().wentDown("F5")) return;
    auto& render = runtime().renderSettings();
    if (render.fullScreen)
        render.setResolution(windowWidth, windowHeight, false);
    else
        render.setResolution(render.displayWidth, render.displayHeight, true);
}

}  // namespace frontend
