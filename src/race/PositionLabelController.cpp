#include "race/PositionLabelController.h"

#include "engine/Render.h"
#include "engine/SceneObject.h"

namespace race {

const engine::ComponentType& PositionLabelController::componentType() {
    static const engine::ComponentType t =
        engine::makeType<PositionLabelController>("PositionLabelController");
    return t;
}

void PositionLabelController::onStart() { sr = get<engine::SpriteRenderer>(); }

void PositionLabelController::setNewSprite(const std::string& s) {
    // the ranking may run before this badge's own start in the frame it appears
    if (!sr) sr = get<engine::SpriteRenderer>();
    if (!sr) return;
    if (sr->sprite != s) sr->sprite = s;
}

}  // namespace race
