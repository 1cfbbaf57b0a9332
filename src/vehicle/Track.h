#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"
#include "vehicle/StaticBox.h"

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

struct TrackLook {
    engine::Vec4 ground{0.76f, 0.62f, 0.42f, 1.0f};
    engine::Vec4 road{0.3f, 0.28f, 0.26f, 1.0f};
    engine::Vec4 barrier{0.85f, 0.2f, 0.15f, 1.0f};
    engine::Vec4 sky{0.55f, 0.7f, 0.85f, 1.0f};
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
// centre line is a closed loop of control points (metres, on the flat ground) smoothed
// into a dense line; distances are metres along it from the start line at control point 0.
class TrackData {
public:
    static constexpr float barrierHeight = 1.2f;
    static constexpr float barrierThickness = 1.0f;
    static constexpr float shoulder = 1.5f;  // flat ground between road edge and barrier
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
    std::vector<engine::Vec3> controlPoints;
    std::vector<Opponent> opponents;
    std::vector<float> nitro;  // pickup distances
    std::vector<Zone> clap;    // crowd zones
    std::vector<Zone> chase;   // chase-sound zones
    TrackLook look;

    // Loads and checks a file. A bad file gives nothing and `error` reads
    // "FILE: field: reason"; nothing is thrown.
    static std::optional<TrackData> load(const std::filesystem::path& path, std::string& error);
    static std::optional<TrackData> parse(const std::string& text, const std::string& fileName,
                                          std::string& error);

    // ---- geometry (valid on a loaded track)
    const std::vector<engine::Vec3>& centre() const { return centre_; }
    float length() const { return length_; }
    engine::Vec3 pointAt(float distance) const;
    engine::Vec3 directionAt(float distance) const;  // unit, horizontal
    engine::Vec3 rightAt(float distance) const;
    // On the road at `distance`, `side` metres right of the centre, facing along the road.
    Pose poseAt(float distance, float side = 0.0f) const;

    CheckpointLayout checkpoints() const;
    std::vector<engine::Vec3> waypoints() const;
    std::vector<StaticBox> barriers() const;
    engine::Mesh roadMesh() const;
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

    std::vector<engine::Vec3> centre_;
    float length_ = 0.0f;
    float step_ = sampleSpacing;
};

}  // namespace vehicle
