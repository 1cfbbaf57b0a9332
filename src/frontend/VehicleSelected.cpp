/*
 * Creates the player's truck from the template the menu chose and introduces it to the race.
 * onCreate copies the template, names the copy, applies its stored upgrade level and passes it to
 * wire, which sets the mini-map, the wrong-way warning and the ranking. If no template fits, an
 * error is logged and wire is not reached.
 */
#include "frontend/VehicleSelected.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "minimap/MiniMap.h"
#include "race/CarHandler.h"
#include "race/RoadPositionSystem.h"
#include "race/WrongWay.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Tags.h"
#include "vehicle/VehicleController.h"

namespace frontend {

void VehicleSelected::describe(engine::Describe<VehicleSelected>& d) {
    d.name("VehicleSelected");
    d.links("vehicles", &VehicleSelected::vehicles);
    d.link("Player", &VehicleSelected::Player);
}

void VehicleSelected::onCreate() {
    int chosen = state::Menu::vehicleCounter;
    // Matching by index instead of indexing directly lets a negative or too large choice fall
    // through to the error below the loop.
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        if (static_cast<int>(i) != chosen) continue;
        engine::SceneObject* truckTemplate = vehicles[i].get();
        if (!truckTemplate) {
            engine::log::error("VehicleSelected: truck template " + std::to_string(i) + " is missing");
            return;
        }
        engine::SceneObject& truck =
            runtime().copyOf(*truckTemplate, object().position(), object().rotation());
        Player = &truck;
        truck.name = runtime().prefs().getString(state::keys::Name);
        // the speed upgrades bought in the garage for this truck
        if (auto* drive = truck.get<vehicle::VehicleController>())
            drive->applyUpgrade(runtime().prefs().getInt(state::keys::Upgrade(chosen)));
        // Comes after the copy is made, because wire gathers the cars present in the scene and the
        // player's must be among them.
        wire(truck);
        return;
    }
    engine::log::error("VehicleSelected: no truck template at index " + std::to_string(chosen) +
                       ", the race has no player truck");
}

void VehicleSelected::wire(engine::SceneObject& truck) {
    if (auto* map = runtime().findFirst<minimap::MiniMap>())
        map->target = &truck;
    else
        engine::log::error("VehicleSelected: no mini-map to follow the player's truck");

    if (auto* warning = runtime().findFirst<race::WrongWay>()) {
        engine::SceneObject* image = runtime().findWithTag(state::tags::wrongWayImage);
        // Stays null both when no object has the tag and when the tagged object has no image.
        warning->WrongWayImage = image ? image->get<engine::Image>() : nullptr;
        if (!warning->WrongWayImage) engine::log::error("VehicleSelected: no image tagged WrongWayImage");
    } else {
        engine::log::error("VehicleSelected: no wrong-way warning in the scene");
    }

    if (auto* ranking = runtime().findFirst<race::RoadPositionSystem>()) {
        // Emptied first, so the ranking holds each car found now once and keeps no earlier
        // entries.
        ranking->cars.clear();
        for (auto* car : runtime().findAll<race::CarHandler>()) ranking->cars.emplace_back(car);
    }
}

}  // namespace frontend
