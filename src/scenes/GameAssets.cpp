/*
 * Loads the assets into one GameAssets value and turns that value into the list of scenes.
 * loadGameAssets stops at the first file that fails and returns nothing, so a value that does come
 * back is complete. gameBuildList then shares it with the scene builders. The level cards are made
 * once, with the list, while the truck cards are made again at each build of the menu, because
 * their bars depend on the saved upgrades.
 */
#include "scenes/GameAssets.h"

#include <algorithm>

#include "frontend/TruckStats.h"
#include "scenes/MenuScene.h"
#include "scenes/RaceScene.h"
#include "state/Keys.h"
#include "state/Scenes.h"
#include "state/Trucks.h"

namespace scenes {

std::string trackFileFor(int buildIndex) {
    if (state::scenes::isLevel(buildIndex)) return "level" + std::to_string(buildIndex) + ".json";
    if (buildIndex == state::scenes::tutorial) return "tutorial.json";
    return "";
}

std::optional<GameAssets> loadGameAssets(const std::filesystem::path& dir, std::string& error) {
    GameAssets a;
    auto trucks = vehicle::loadTrucks(dir / "trucks.json", error);
    if (!trucks) return std::nullopt;
    // A longer list is accepted but a shorter one refused: the showroom indexes trucks and their
    // models up to truckCount without a check.
    if (trucks->size() < static_cast<std::size_t>(state::truckCount)) {
        error = (dir / "trucks.json").string() + ": trucks: needs " + std::to_string(state::truckCount) +
                " trucks";
        return std::nullopt;
    }
    a.trucks = std::move(*trucks);
    auto drivers = vehicle::loadDriverFigures(dir / "drivers.json", error);
    if (!drivers) return std::nullopt;
    a.drivers = *drivers;
    // Tracks are appended in build-index order, so levels[0] is the track of firstLevel. The
    // tutorial lies in the same index range but goes to its own field.
    for (int index = state::scenes::firstLevel; index < state::scenes::count; ++index) {
        auto track = vehicle::TrackData::load(dir / "tracks" / trackFileFor(index), error);
        if (!track) return std::nullopt;
        if (index == state::scenes::tutorial)
            a.tutorial = std::move(*track);
        else
            a.levels.push_back(std::move(*track));
    }
    for (std::size_t i = 0; i < a.trucks.size(); ++i) {
        auto model = loadModel(dir / "models" / ("truck" + std::to_string(i) + ".glb"), error);
        if (!model) return std::nullopt;
        a.truckModels.push_back(std::move(*model));
    }
    for (const char* name : sceneryModels) {
        auto model = loadModel(dir / "models" / (std::string(name) + ".glb"), error);
        if (!model) return std::nullopt;
        a.scenery.emplace(name, std::move(*model));
    }
    a.textures = dir / "textures";
    return a;
}

namespace {

// The road's centre line, seen from above with +z up the card, fitted into the unit square.
std::vector<engine::Vec2> outlineOf(const vehicle::TrackData& track) {
    constexpr int samples = 64;
    std::vector<engine::Vec2> points;
    float length = track.length();
    // The last sample lies at 63/64 of the length, so a closed track does not get its first point
    // twice.
    for (int i = 0; i < samples; ++i) {
        // the centre line alone: a listed track does not build its ground
        engine::Vec3 p = track.centreAt(length * static_cast<float>(i) / samples);
        // z is negated because y runs down the card while +z must point up.
        points.push_back({p.x, -p.z});
    }
    engine::Vec2 lo = points.front(), hi = points.front();
    for (engine::Vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    engine::Vec2 size = hi - lo;
    // A track 200 by 100 has span 200 and offset (0, 50), so x fills 0..1 and y runs from 0.25 to
    // 0.75. The floor of 1 keeps the division below from dividing by zero.
    float span = std::max({size.x, size.y, 1.0f});
    // the shorter side is centred
    engine::Vec2 offset = 0.5f * (engine::Vec2(span) - size);
    for (engine::Vec2& p : points) p = (p - lo + offset) / span;
    return points;
}

// The truck list's cards, their bars with the speed upgrades bought so far: the race
// truck drives with them.
std::vector<TruckCard> truckCards(const GameAssets& assets, const engine::PreferenceStore& prefs) {
    std::vector<TruckCard> cards;
    for (std::size_t i = 0; i < assets.trucks.size(); ++i) {
        const vehicle::TruckData& t = assets.trucks[i];
        TruckCard c;
        c.name = t.name;
        c.price = t.price;
        const frontend::TruckStats stats =
            frontend::truckStats(t, prefs.getInt(state::keys::Upgrade(static_cast<int>(i))));
        c.speed = stats.speed;
        c.acceleration = stats.acceleration;
        c.handling = stats.handling;
        cards.push_back(c);
    }
    return cards;
}

}  // namespace

// The builders run after this function has returned, so they capture the shared pointer by value,
// which keeps the assets alive.
std::vector<engine::SceneBuilder> gameBuildList(std::shared_ptr<const GameAssets> assets) {
    std::vector<LevelCard> levels;
    for (const auto& l : assets->levels) levels.push_back({l.name, l.file, l.reward, outlineOf(l)});

    std::vector<engine::SceneBuilder> list;
    // The outline stays empty: the menu uses only the tutorial's title, on the loading card.
    LevelCard tutorial{assets->tutorial.name, assets->tutorial.file, assets->tutorial.reward, {}};
    list.push_back({"Menu", [assets, levels, tutorial](engine::Scene& s) {
                        buildMenuScene(s, *assets, truckCards(*assets, s.runtime().prefs()), levels,
                                       tutorial);
                    }});
    // A scene's place in the list is its build index, so this order must match state::scenes.
    for (int index = state::scenes::firstLevel; index <= state::scenes::lastLevel; ++index)
        list.push_back({"Level" + std::to_string(index),
                        [assets, index](engine::Scene& s) { buildRaceScene(s, *assets, index); }});
    list.push_back(
        {"Tutorial", [assets](engine::Scene& s) { buildRaceScene(s, *assets, state::scenes::tutorial); }});
    return list;
}

}  // namespace scenes
