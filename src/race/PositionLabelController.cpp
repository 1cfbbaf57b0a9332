#include "race/PositionLabelController.h"

#include "engine/Render.h"
#include "engine/SceneObject.h"

namespace race {

void PositionLabelController::describe(engine::Describe<PositionLabelController>& d) {
    d.name("PositionLabelController");
    d.link("sr", &PositionLabelController::sr);
}

void PositionLabelController::onStart() { sr = get<engine::SpriteRenderer>(); }

void PositionLabelController::setNewSprite(const std::string& s) {
    // the ranking may run before this badge's own start in the frame it appears
    if (!sr) sr = get<engine::SpriteRenderer>();
    if (!sr) return;
    if (sr->sprite != s) sr->sprite = s;
}

}  // namespace race
