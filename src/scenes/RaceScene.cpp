#include "scenes/RaceScene.h"

#include <random>

#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/Render.h"
#include "frontend/FullScreenOption.h"
#include "frontend/VehicleSelected.h"
#include "race/CarHandler.h"
#include "race/ChaseSounds.h"
#include "race/GamePlay.h"
#include "race/NosPickup.h"
#include "race/PositionLabelController.h"
#include "race/RespawnCheckPoints.h"
#include "race/RoadPositionSystem.h"
#include "race/RoadWall.h"
#include "race/WrongWay.h"
#include "scenes/BodyLean.h"
#include "scenes/PickupGlow.h"
#include "scenes/RaceHud.h"
#include "scenes/RaceSetup.h"
#include "scenes/RaceSoundCues.h"
#include "scenes/Scenery.h"
#include "scenes/TruckModel.h"
#include "scenes/TruckSound.h"
#include "scenes/TruckWheels.h"
#include "scenes/UiKit.h"
#include "state/CrossScene.h"
#include "state/Scenes.h"
#include "state/Tags.h"
#include "vehicle/AIDriver.h"
#include "vehicle/CameraEffects.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/TruckBody.h"
#include "vehicle/TruckEffects.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace scenes {

using engine::Vec3;
using vehicle::TrackData;
namespace tags = state::tags;

namespace {

constexpr float wallHeight = 8.0f;
constexpr float volumeHeight = 6.0f;

const engine::Mesh& unitCube(engine::Runtime& rt) {
    return rt.assets().meshOr("unit.cube", [] { return engine::Mesh::box(Vec3(1.0f)); });
}

engine::SceneObject& meshObject(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                                const engine::Mesh& mesh, engine::Material& material) {
    auto& o = s.create(name, parent);
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh = &mesh;
    r.material = &material;
    return o;
}

void buildWorld(engine::Scene& s, const GameAssets& assets, const TrackData& t) {
    auto& sun = s.create("Sun");
    sun.add<engine::Light>();
    sun.local.rotation = engine::eulerRotation(55, 35, 0);

    auto& physics = s.create("PhysicsWorld").add<vehicle::PhysicsWorld>();
    physics.useTerrain(t.sharedTerrain());
    physics.addStaticBoxes(t.barriers());
    // the drawn ground is the ground driven on near the track
    const vehicle::Terrain& terrain = t.terrain();
    buildScenery(s, assets, t, [&terrain](float x, float z) { return terrain.height(x, z); });
    auto& route = s.create("WaypointRoute").add<vehicle::WaypointRoute>();
    route.points = t.waypoints();
    route.roadWidth = t.roadWidth;
    route.drivers = assets.drivers;
    for (const auto& p : t.nitroPickups()) route.pickups.push_back(p.position);
}

// The checkpoints, the wall template and the ranking that turns them into walls.
race::RoadPositionSystem& buildRanking(engine::Scene& s, const TrackData& t) {
    auto& rankingObject = s.create("RoadPositionSystem");
    auto& ranking = rankingObject.add<race::RoadPositionSystem>();
    // The walls stand at one height for the whole track: tall enough to reach from its
    // lowest ground to its highest, and a truck in the air above a jump.
    const float low = t.terrain().minHeight(), high = t.terrain().maxHeight();
    ranking.ValueOfRoadWallAtY = 0.5f * (low + high) + 1.0f;
    ranking.isLap = t.lap;
    auto layout = t.checkpoints();
    auto point = [&](const std::string& name, const vehicle::Pose& p) -> engine::SceneObject& {
        auto& o = s.create(name, &rankingObject);
        o.local.position = p.position;
        o.local.rotation = p.rotation;
        return o;
    };
    ranking.directionForTheStartCheckPoint = &point("directionForTheStartCheckPoint", layout.before);
    for (std::size_t i = 0; i < layout.checkpoints.size(); ++i)
        ranking.checkPoints.push_back(&point("checkPoints" + std::to_string(i + 1), layout.checkpoints[i]));
    ranking.directionForTheFinishCheckPoint = &point("directionForTheFinishCheckPoint", layout.after);

    auto& wall = s.create("colliderTemplate", &rankingObject);
    wall.markTemplate();
    auto& box = wall.add<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {t.roadWidth + 2.0f * t.sandWidth() + 2.0f * TrackData::barrierThickness,
                wallHeight + high - low, 2.0f};
    wall.add<race::RoadWall>();
    ranking.colliderTemplate = &wall;
    return ranking;
}

void volume(engine::Scene& s, engine::SceneObject& parent, const std::string& name, const std::string& tag,
            const vehicle::ZoneBox& z) {
    auto& o = s.create(name, &parent);
    o.tag = tag;
    o.local.position = z.center;
    o.local.rotation = z.rotation;
    auto& c = o.add<engine::BoxCollider>();
    c.isTrigger = true;
    c.size = z.size;
}

// A taken pickup bursts into blue sparks, once per take.
engine::ParticleSystem& pickupBurst(engine::SceneObject& o) {
    auto& p = o.add<engine::ParticleSystem>();
    p.rate = 0.0f;
    p.burst = 48;
    p.look = vehicle::TruckEffects::sparkLook();
    p.look.color = {0.6f, 0.85f, 1.0f, 1.0f};
    p.look.endColor = {0.2f, 0.4f, 1.0f, 0.0f};
    p.look.velocity = {0.0f, 4.0f, 0.0f};
    p.look.speedSpread = 7.0f;
    p.look.gravity = 6.0f;
    p.look.life = 0.8f;
    return p;
}

// A pickup glows with a few soft lights rising from it; they go while it is taken, as the
// pickup itself is hidden then.
void glow(engine::SceneObject& o) {
    auto& p = o.add<engine::ParticleSystem>();
    p.rate = 7.0f;
    p.look.color = {0.35f, 0.7f, 1.0f, 0.9f};
    p.look.endColor = {0.2f, 0.5f, 1.0f, 0.0f};
    p.look.size = 1.6f;
    p.look.endSize = 0.6f;
    p.look.life = 1.0f;
    p.look.velocity = {0.0f, 0.8f, 0.0f};
    p.look.speedSpread = 0.2f;
    p.look.spawnRadius = 0.4f;
    p.look.additive = true;
    p.play();
    o.add<PickupGlow>();
}

void buildVolumes(engine::Scene& s, const TrackData& t) {
    engine::Runtime& rt = s.runtime();
    auto& root = s.create("TrackVolumes");
    int n = 0;
    for (const auto& z : t.roadPieces(20.0f))
        volume(s, root, "Wrongway" + std::to_string(n++), tags::wrongway, z);
    n = 0;
    float across = t.roadWidth + 2.0f * t.sandWidth();
    for (const auto& p : t.checkpoints().checkpoints) {
        volume(s, root, "CheckPoint" + std::to_string(n++), tags::checkPoint,
               {p.position + Vec3(0, 1.5f, 0), p.rotation, {across, volumeHeight, 3.0f}});
    }
    n = 0;
    for (const auto& z : t.zoneBoxes(t.clap)) volume(s, root, "Clap" + std::to_string(n++), tags::clap, z);
    n = 0;
    for (const auto& z : t.zoneBoxes(t.chase)) volume(s, root, "Chase" + std::to_string(n++), tags::chase, z);

    auto& pickupMaterial = rt.assets().material("nitro.pickup", {0.2f, 0.6f, 1.0f, 1});
    n = 0;
    for (const auto& p : t.nitroPickups()) {
        auto& o = meshObject(s, &root, "NosPickup" + std::to_string(n++), unitCube(rt), pickupMaterial);
        o.local.position = p.position;
        o.local.rotation = p.rotation;
        o.local.scale = {1.2f, 1.2f, 1.2f};
        auto& c = o.add<engine::BoxCollider>();
        c.isTrigger = true;
        c.size = Vec3(3.0f);  // in the pickup's scaled units: about 3.6 m
        o.add<engine::SoundSource>();
        auto& burst = s.create("pick", &o);
        auto& nos = o.add<race::NosPickup>();
        nos.soundpick = "nitro-pickup";
        nos.pick = &pickupBurst(burst);
        glow(s.create("Glow", &o));
    }
}

// Where each truck's exhaust pipes end, in its model's ground frame (x right, y up from
// where the tyres touch, z forward), and which way they blow: up the stacks, or back.
void fitExhausts(vehicle::TruckEffects& fx, int truck) {
    struct Pipes {
        std::vector<Vec3> tips;
        bool back;
    };
    static const Pipes pipes[] = {{{{-0.85f, 2.2f, 0.0f}}, false},
                                  {{{1.15f, 3.1f, 1.1f}, {-1.15f, 3.1f, 1.1f}}, false},
                                  {{{0.95f, 3.0f, -0.5f}}, false},
                                  {{{0.6f, 0.45f, -2.7f}}, true},
                                  {{{0.5f, 1.5f, -2.2f}}, false},
                                  {{{-0.9f, 2.6f, -1.6f}}, false},
                                  {{{0.9f, 2.8f, 0.0f}, {-0.9f, 2.8f, 0.0f}}, false}};
    if (truck < 0 || truck >= static_cast<int>(std::size(pipes))) return;
    const Pipes& p = pipes[truck];
    fx.exhausts.clear();
    for (Vec3 tip : p.tips) fx.exhausts.push_back(tip - Vec3(0.0f, vehicle::TruckShape::rideHeight, 0.0f));
    fx.exhaustDir = p.back ? Vec3(0.0f, 0.15f, -1.0f) : Vec3(0.0f, 1.0f, 0.0f);
}

// A truck: its look, the driving component, progress, place badge, respawn, wrong way and
// chase sounds. The collider comes with the driving component. `player` holds the pedals
// of the player's truck; a computer truck has none.
engine::SceneObject& buildTruck(engine::Scene& s, const std::string& name, int truck,
                                const GameAssets& assets, const Pedals* player) {
    auto& o = s.create(name);
    o.tag = player ? tags::player : tags::ai;
    auto i = static_cast<std::size_t>(truck);
    const vehicle::TruckData& data = assets.trucks[i];
    buildTruckModel(s, o, truck, assets.truckModels[i], data, player ? TruckPaint::Player : TruckPaint::Own);
    o.add<engine::ShadowCaster>();
    auto& drive = o.add<vehicle::VehicleController>();
    drive.applyTruck(data);
    if (player) {
        drive.gasPedal = &player->gas;
        drive.brakePedal = &player->brake;
        drive.leftPedal = &player->left;
        drive.rightPedal = &player->right;
        drive.boostPedal = &player->boost;
    }
    o.add<TruckWheels>();
    o.add<BodyLean>();
    fitExhausts(o.add<vehicle::TruckEffects>(), truck);
    o.add<race::CarHandler>();
    o.add<race::RespawnCheckPoints>();
    o.add<engine::SoundSource>();
    o.add<engine::EngineSound>();
    o.add<TruckSound>();
    if (player) {
        o.add<race::WrongWay>().crowdsound = "crowd";
        o.add<race::ChaseSounds>().ChaseSoundsEffect = {"chase1", "chase2", "chase3"};
    }
    auto& badge = s.create("PositionLabel", &o);
    badge.local.position = {0, 3.4f, 0};
    badge.local.scale = engine::Vec3(1.2f);
    // dark with light figures: reads against the sky and the sand
    badge.add<engine::SpriteRenderer>().color = {0.08f, 0.09f, 0.12f, 0.85f};
    badge.add<race::PositionLabelController>();
    return o;
}

struct RaceCameras {
    engine::SceneObject& real;  // follows the player's truck
    vehicle::RaceCamera& follow;
    engine::SceneObject& end;  // looks over the grid after the finish
};

RaceCameras buildCameras(engine::Scene& s, const GameAssets& assets, const TrackData& t,
                         const std::vector<vehicle::Pose>& grid) {
    auto sky = [&](engine::SceneObject& o) {
        auto& c = o.add<engine::Camera>();
        c.background = t.look.sky;
        c.clouds = (assets.textures / "clouds.png").string();
    };
    auto& real = s.create("CameraReal");
    sky(real);
    auto& follow = real.add<vehicle::RaceCamera>();
    real.add<vehicle::CameraEffects>();
    auto& end = s.create("CameraEnd");
    sky(end);
    end.local.position = grid[0].position + Vec3(0, 25, 0);
    end.local.rotation = engine::lookRotation(t.pointAt(40.0f) - end.local.position);
    return {real, follow, end};
}

// The player's trucks, one template per entry of the menu's truck list; the start spot
// copies the chosen one when the race starts.
std::vector<engine::Ref<engine::SceneObject>> buildPlayerTemplates(engine::Scene& s, const GameAssets& assets,
                                                                   const Pedals& pedals) {
    auto& templates = s.create("TruckTemplates");
    templates.markTemplate();
    std::vector<engine::Ref<engine::SceneObject>> out;
    for (std::size_t i = 0; i < assets.trucks.size(); ++i) {
        auto& truck = buildTruck(s, "Truck" + std::to_string(i), static_cast<int>(i), assets, &pedals);
        truck.setParent(&templates);
        out.push_back(&truck);
    }
    return out;
}

void buildOpponents(engine::Scene& s, const GameAssets& assets, const TrackData& t,
                    const std::vector<vehicle::Pose>& grid) {
    // every race draws its own dice unless a seed is set (a replay)
    auto seed =
        static_cast<std::uint32_t>(state::Race::seed != 0 ? state::Race::seed : std::random_device{}());
    for (std::size_t i = 0; i < t.opponents.size() && i + 1 < grid.size(); ++i) {
        const auto& opp = t.opponents[i];
        auto& truck = buildTruck(s, opp.name, opp.truck, assets, nullptr);
        truck.local.position = grid[i].position;
        truck.local.rotation = grid[i].rotation;
        auto& driver = truck.add<vehicle::AIDriver>();
        driver.skill = opp.skill;
        driver.seed = seed * 31u + static_cast<std::uint32_t>(i) + 1u;
        driver.catchUp = t.catchUp;
    }
}

}  // namespace

void buildRaceScene(engine::Scene& s, const GameAssets& assets, int buildIndex) {
    bool tutorial = buildIndex == state::scenes::tutorial;
    // A copy, whose ground goes with the race's physics when the race ends instead of staying
    // with the list of tracks for the rest of the run.
    const TrackData t = tutorial
                            ? assets.tutorial
                            : assets.levels[static_cast<std::size_t>(buildIndex - state::scenes::firstLevel)];
    auto grid = t.gridSlots();

    buildWorld(s, assets, t);
    race::RoadPositionSystem& ranking = buildRanking(s, t);
    buildVolumes(s, t);
    RaceCameras cameras = buildCameras(s, assets, t, grid);

    RaceHud hud = buildRaceHud(s, ranking, cameras.follow, {t.reward, tutorial});
    hud.logic.game.CameraReal = &cameras.real;
    hud.logic.game.CameraEnd = &cameras.end;

    auto templates = buildPlayerTemplates(s, assets, hud.controls.pedals);
    if (!tutorial) buildOpponents(s, assets, t, grid);
    auto& start = s.create("VehicleSelected");
    const auto& spot = tutorial ? grid[0] : grid[std::min(t.opponents.size(), grid.size() - 1)];
    start.local.position = spot.position;
    start.local.rotation = spot.rotation;
    start.add<frontend::VehicleSelected>().vehicles = templates;

    s.create("RaceSetup").add<RaceSetup>().camera = &cameras.follow;
    // the trucks' dust is the level's own sand
    s.forEach([&](engine::SceneObject& o) {
        if (auto* fx = o.get<vehicle::TruckEffects>()) fx->sandDust = t.look.ground;
        return true;
    });
    s.create("FullScreenOption").add<frontend::FullScreenOption>();

    // each level has its own track; the tutorial plays the first
    auto& soundtrack = s.create("RaceMusic");
    auto& music = soundtrack.add<engine::SoundSource>();
    music.clip = "music.race" + std::to_string(tutorial ? 0 : buildIndex - state::scenes::firstLevel);
    music.loop = true;
    music.bus = engine::Bus::Music;
    soundtrack.add<RaceSoundCues>().music = &music;
}

}  // namespace scenes
