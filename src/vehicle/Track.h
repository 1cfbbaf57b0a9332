#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "vehicle/StaticBox.h"
#include "vehicle/Terrain.h"

namespace vehicle {

struct Pose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // forward (+z) along the road
};

struct Opponent {
    std::string name;
    int truck = 0;  // index into assets/trucks.json
    float skill = 1.0f;
};

// A stretch of road by distance along the centre line from the start line.
struct Zone {
    float at = 0.0f;
    float length = 10.0f;
};

// A box volume on the road (trigger volumes): centre, orientation along the road, full size.
struct ZoneBox {
    engine::Vec3 center{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 size{1.0f};
};

// A stretch of road raised by `height` metres: washboard bumps, or a ramp that ends in a
// drop (a jump, its lip at `at + length`).
struct Rise {
    float at = 0.0f;
    float length = 10.0f;
    float height = 0.3f;
};

// The shape of the ground (the file's "terrain"): rolling hills the road climbs over,
// bends banked by up to `bank` degrees, sand between the road edge and the barriers.
struct Relief {
    float hills = 0.0f;  // metres, amplitude of the open ground
    float hillLength = 140.0f;
    float bank = 0.0f;  // degrees, reached in bends of 40 m radius and tighter
    float sand = 1.5f;  // metres between road edge and barrier
    std::vector<Rise> bumps;
    std::vector<Rise> jumps;
};

struct TrackLook {
    engine::Vec4 ground{0.76f, 0.62f, 0.42f, 1.0f};
    engine::Vec4 road{0.3f, 0.28f, 0.26f, 1.0f};
    engine::Vec4 barrier{0.85f, 0.2f, 0.15f, 1.0f};
    engine::Vec4 sky{0.55f, 0.7f, 0.85f, 1.0f};
    std::string barrierStyle = "tyres";  // tyres, concrete or fence along the road
    int scenerySeed = 1;                 // where the props, hills and mesas stand
};

// Checkpoints in driving order (the first is the start and finish line) and the two
// direction points: one behind the start grid, one past the last checkpoint.
struct CheckpointLayout {
    std::vector<Pose> checkpoints;
    Pose before;
    Pose after;
    float spacing = 0.0f;  // actual metres between checkpoints
};

// One track file (assets/tracks/*.json) and the geometry a race scene is built from. The
// centre line is a closed loop of control points (metres; a point's height lifts the road
// above the ground there) smoothed into a dense line; distances are metres along it from
// the start line at control point 0. The road lies on the track's terrain.
class TrackData {
public:
    static constexpr float barrierHeight = 1.2f;
    static constexpr float barrierThickness = 1.0f;
    static constexpr float shoulder = 1.5f;  // least ground between road edge and barrier
    static constexpr float sampleSpacing = 2.0f;
    static constexpr int maxOpponents = 4;
    static constexpr float minLength = 200.0f;
    static constexpr float maxLength = 5000.0f;
    static constexpr int maxPoints = 1000;

    std::string file;
    std::string name;
    bool lap = true;
    float roadWidth = 14.0f;
    float checkpointSpacing = 60.0f;
    float waypointSpacing = 10.0f;
    int reward = 0;
    float catchUp = 0.0f;  // the computer drivers' most speed-up behind the player (0.05: 5 %)
    std::vector<engine::Vec3> controlPoints;
    std::vector<Opponent> opponents;
    std::vector<float> nitro;  // pickup distances
    std::vector<Zone> clap;    // crowd zones
    std::vector<Zone> chase;   // chase-sound zones
    Relief relief;
    TrackLook look;

    // Loads and checks a file. A bad file gives nothing and `error` reads
    // "FILE: field: reason"; nothing is thrown.
    [[nodiscard]] static std::optional<TrackData> load(const std::filesystem::path& path, std::string& error);
    [[nodiscard]] static std::optional<TrackData> parse(const std::string& text, const std::string& fileName,
                                                        std::string& error);

    // ---- geometry (valid on a loaded track)
    const std::vector<engine::Vec3>& centre() const { return centre_; }
    float length() const { return length_; }
    // The ground is built at the first ask and kept from then on, with this track and its
    // copies made after; a track only listed (the menu's) never holds one. Not to be asked
    // from two threads at once.
    const Terrain& terrain() const { return *sharedTerrain(); }
    std::shared_ptr<const Terrain> sharedTerrain() const;
    float sandWidth() const { return relief.sand; }
    engine::Vec3 pointAt(float distance) const;      // on the road surface
    engine::Vec3 centreAt(float distance) const;     // on the centre line, without the ground
    engine::Vec3 directionAt(float distance) const;  // unit, horizontal
    engine::Vec3 rightAt(float distance) const;
    // On the ground at `distance`, `side` metres right of the centre, facing along the road.
    Pose poseAt(float distance, float side = 0.0f) const;

    CheckpointLayout checkpoints() const;
    std::vector<engine::Vec3> waypoints() const;
    std::vector<StaticBox> barriers() const;
    // Five start places behind the start line, two abreast; [0] is the front left one.
    std::vector<Pose> gridSlots() const;
    std::vector<Pose> nitroPickups() const;  // 1 m above the road
    std::vector<ZoneBox> zoneBoxes(const std::vector<Zone>& zones) const;
    // The whole road cut into volumes of about `pieceLength` metres (wrong-way volumes).
    std::vector<ZoneBox> roadPieces(float pieceLength) const;
    // Smallest bend radius of the centre line, metres.
    float tightestRadius() const;

private:
    bool build(std::string& error);
    bool checkGeometry(std::string& error) const;
    void shapeGround();

    // How the ground around the road is shaped (the centre line and cross slopes aside).
    Terrain::Shape ground_;
    // Height gained per metre to the right of the centre line, per centre sample.
    std::vector<float> crossSlope_;
    mutable std::shared_ptr<const Terrain> terrain_;

    std::vector<engine::Vec3> centre_;
    float length_ = 0.0f;
    float step_ = sampleSpacing;
};

}  // namespace vehicle
