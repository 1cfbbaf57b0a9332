/*
 * Fills the race readouts from the ranking's car list after each update. A single pass over the
 * cars switches every badge and, on reaching the player's car, writes place, speed and bar. Unset
 * links are skipped, so a screen may lack any of the readouts.
 */
#include "scenes/RaceGauges.h"

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/SceneObject.h"
#include "race/CarHandler.h"
#include "race/PositionLabelController.h"
#include "race/RoadPositionSystem.h"
#include "state/Tags.h"
#include "vehicle/VehicleController.h"

namespace scenes {

void RaceGauges::describe(engine::Describe<RaceGauges>& d) {
    d.name("RaceGauges");
    d.link("ranking", &RaceGauges::ranking);
    d.link("place", &RaceGauges::place);
    d.link("speed", &RaceGauges::speed);
    d.link("speedBar", &RaceGauges::speedBar);
    d.links("centreMessages", &RaceGauges::centreMessages);
    d.value("fullScaleKmh", &RaceGauges::fullScaleKmh);
}

bool RaceGauges::centreMessageShown() const {
    return std::any_of(centreMessages.begin(), centreMessages.end(),
                       [](const engine::Ref<engine::SceneObject>& m) {
                           if (!m || !m->activeInHierarchy()) return false;
                           // the lap messages switch their label, not their object
                           const auto* label = m->get<engine::TextLabel>();
                           // An object without a label counts as shown by being active; one with a
                           // label also needs it enabled and not empty.
                           return !label || (label->enabled() && !label->text.empty());
                       });
}

void RaceGauges::onAfterUpdate() {
    race::RoadPositionSystem* r = ranking.get();
    if (!r) return;
    // Asked once before the loop, so all rivals' badges switch together.
    bool hideRivals = centreMessageShown();
    for (std::size_t i = 0; i < r->cars.size(); ++i) {
        race::CarHandler* car = r->cars[i].get();
        if (!car) continue;
        bool isPlayer = car->object().tag == state::tags::player;
        if (auto* badge = car->labelController.get())
            if (auto* sprite = badge->get<engine::SpriteRenderer>())
                sprite->setEnabled(!isPlayer && !hideRivals);
        if (!isPlayer) continue;
        // the ranking keeps its cars in place order
        if (place) place->text = std::to_string(i + 1) + "/" + std::to_string(r->cars.size());
        if (auto* truck = car->get<vehicle::VehicleController>()) {
            // Converts metres per second to km/h, and drops the sign so reversing still reads
            // positive: -10 gives 36, which fills 36 / 160 = 0.225 of the bar at the default full
            // scale.
            float kmh = std::abs(truck->speed()) * 3.6f;
            if (speed) speed->text = std::to_string(static_cast<int>(std::lround(kmh)));
            if (speedBar) speedBar->fillAmount = std::clamp(kmh / fullScaleKmh, 0.0f, 1.0f);
        }
    }
}

}  // namespace scenes
