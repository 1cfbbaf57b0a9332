/*
 * Turns the JSON text of a track into a finished TrackData, or refuses it with a one-line reason.
 * Control runs from load to parse, then through readTrack, build and checkDistances: fields are
 * read and range-checked first, the geometry is built from them, and distances along the road are
 * held against the built length last. The readers fill an out parameter and, at the first fault,
 * write `error` and return false, which stops the || and && chains that call them. A half-filled
 * track never gets out, because parse drops it on failure.
 */
#include <cmath>
#include <sstream>

#include "state/Trucks.h"
#include "vehicle/JsonRead.h"
#include "vehicle/Track.h"

namespace vehicle {

namespace {

using Json = nlohmann::json;

// The track file format: its version, its depth (a jump's figures in an object in a list in
// the terrain object) and every key each of its objects may hold.
constexpr engine::data::Format trackFormat{1, 4};
// knownKeys gets this list before readTrack reads a field, so a new field needs its entry here as
// well as its read below.
constexpr std::string_view trackKeys[] = {"format",
                                          "name",
                                          "lap",
                                          "roadWidth",
                                          "checkpointSpacing",
                                          "waypointSpacing",
                                          "reward",
                                          "points",
                                          "opponents",
                                          "nitro",
                                          "clap",
                                          "chase",
                                          "look",
                                          "terrain",
                                          "catchUp"};
constexpr std::string_view opponentKeys[] = {"name", "truck", "skill"};
// Shared by "clap" and "chase", which readZones reads with the same code.
constexpr std::string_view zoneKeys[] = {"at", "length"};
constexpr std::string_view lookKeys[] = {"ground", "road", "barrier", "sky", "barrierStyle", "scenerySeed"};
constexpr std::string_view terrainKeys[] = {"hills", "hillLength", "bank", "sand", "bumps", "jumps"};
// Bumps and jumps hold the same keys; they differ in the height limit readRelief passes on.
constexpr std::string_view riseKeys[] = {"at", "length", "height"};

// The spline through the points is at least as long as the straight lines between them, so
// an overlong track is refused before the spline is sampled (which costs memory by the metre).
bool checkOutline(const std::vector<engine::Vec3>& points, std::string& error) {
    // Summed in double over the closed loop: the modulo joins the last point back to the first. A
    // square with 1300 m sides gives 4 * 1300 = 5200 m and is refused, while one with 1000 m sides
    // gives 4000 m and passes.
    double around = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
        around += glm::length(glm::dvec3(points[(i + 1) % points.size()] - points[i]));
    // Passing says only that the straight outline fits; the smoothed line may still be longer. The
    // lower limit, minLength, is not looked at here.
    if (around <= TrackData::maxLength) return true;
    error = "points: the track is at least " + std::to_string(std::llround(around)) +
            " m long, it must be at most " + std::to_string(std::lround(TrackData::maxLength)) + " m";
    return false;
}

// Unlike "nitro" or "look", this key is required. `out` must come in empty, since the spacing test
// below takes its last element as the point before.
bool readPoints(const Json& j, std::vector<engine::Vec3>& out, std::string& error) {
    auto it = j.find("points");
    if (it == j.end()) {
        error = "points: missing";
        return false;
    }
    if (!it->is_array()) {
        error = "points: must be a list of [x, z] points";
        return false;
    }
    // This also guarantees that front() and back() after the loop have elements to return.
    if (it->size() < 4) {
        error = "points: a closed track needs at least 4 points, this one has " + std::to_string(it->size());
        return false;
    }
    if (it->size() > static_cast<std::size_t>(TrackData::maxPoints)) {
        error = "points: at most " + std::to_string(TrackData::maxPoints) + " points, this one has " +
                std::to_string(it->size());
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        std::string name = "points[" + std::to_string(i) + "]";
        // `ok` guards the loop as well as the result: an entry that is not an array is never
        // indexed, and get<double>() runs only once is_number() has held. Either would throw
        // otherwise, and load promises not to. The 1e5 bound keeps coordinates where a float still
        // resolves better than 1 cm.
        bool ok = p.is_array() && (p.size() == 2 || p.size() == 3);
        for (std::size_t k = 0; ok && k < p.size(); ++k)
            ok = p[k].is_number() && std::abs(p[k].get<double>()) < 1e5;
        if (!ok) {
            error = name + ": must be [x, z] or [x, y, z] in metres";
            return false;
        }
        // The second number changes meaning with the count: [10, 20] becomes (10, 0, 20), while
        // [10, 3, 20] becomes (10, 3, 20) with the road lifted 3 m.
        engine::Vec3 v = p.size() == 2
                             ? engine::Vec3(p[0].get<float>(), 0.0f, p[1].get<float>())
                             : engine::Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        // Measured in 3D, height included, and against the direct predecessor only. The first
        // point has none, hence the empty() test.
        if (!out.empty() && glm::length(v - out.back()) < 1.0f) {
            error = name + ": less than 1 m from the point before it";
            return false;
        }
        out.push_back(v);
    }
    // The loop above never compares the last point with the first, yet they are neighbours on the
    // closed line. A file that ends on its own start point has a gap of 0 m there and is refused.
    if (glm::length(out.front() - out.back()) < 1.0f) {
        error = "points: the last point repeats the first; the loop closes by itself";
        return false;
    }
    return checkOutline(out, error);
}

// The key must be present but its list may be empty, which gives a race without opponents.
bool readOpponents(const Json& j, std::vector<Opponent>& out, std::string& error) {
    auto it = j.find("opponents");
    if (it == j.end()) {
        error = "opponents: missing";
        return false;
    }
    if (!it->is_array()) {
        error = "opponents: must be a list";
        return false;
    }
    // Four opponents leave one of the five grid places free. The 5 is written out in the message,
    // so it has to be changed by hand if the grid or maxOpponents changes.
    if (it->size() > static_cast<std::size_t>(TrackData::maxOpponents)) {
        error = "opponents: at most " + std::to_string(TrackData::maxOpponents) + " (the grid has 5 places)";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& o = (*it)[i];
        std::string path = "opponents[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            error = path + ": must be an object";
            return false;
        }
        Opponent op;
        if (!engine::data::knownKeys(o, path, opponentKeys, error) ||
            !json::string(o, path, "name", op.name, error) ||
            !json::integer(o, path, "truck", op.truck, error) ||
            !json::number(o, path, "skill", op.skill, error))
            return false;
        if (op.name.empty()) {
            error = path + ".name: must not be empty";
            return false;
        }
        // truckCount itself is already out of range: the index counts from 0, so the last valid
        // one is truckCount - 1, as the message says.
        if (op.truck < 0 || op.truck >= state::truckCount) {
            error = path + ".truck: must be 0 to " + std::to_string(state::truckCount - 1);
            return false;
        }
        if (op.skill < 0.3f || op.skill > 1.5f) {
            error = path + ".skill: must be from 0.3 to 1.5";
            return false;
        }
        out.push_back(op);
    }
    return true;
}

bool readNitro(const Json& j, std::vector<float>& out, std::string& error) {
    auto it = j.find("nitro");
    if (it == j.end()) return true;
    if (!it->is_array()) {
        error = "nitro: must be a list of distances in metres";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& d = (*it)[i];
        // Only a coarse limit, as the road has no length yet. A pickup at 900 m on an 800 m track
        // passes here and is refused later by checkDistances.
        if (!d.is_number() || d.get<double>() < 0.0 || d.get<double>() > TrackData::maxLength) {
            error = "nitro[" + std::to_string(i) + "]: must be a distance from 0 to " +
                    std::to_string(std::lround(TrackData::maxLength)) + " m";
            return false;
        }
        out.push_back(d.get<float>());
    }
    return true;
}

// `key` picks the list and also starts the messages, so a fault reads like "clap[2].at: must not
// be negative". A missing key leaves `out` as it was and counts as success.
bool readZones(const Json& j, const char* key, std::vector<Zone>& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) {
        error = std::string(key) + ": must be a list of {\"at\", \"length\"}";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& z = (*it)[i];
        std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        if (!z.is_object()) {
            error = path + ": must be an object";
            return false;
        }
        Zone zone;
        if (!engine::data::knownKeys(z, path, zoneKeys, error) ||
            !json::number(z, path, "at", zone.at, error) ||
            !json::number(z, path, "length", zone.length, error))
            return false;
        // Only the lower ends are tested here; whether at + length still lies on the road is left
        // to checkDistances.
        if (zone.at < 0.0f) {
            error = path + ".at: must not be negative";
            return false;
        }
        if (zone.length <= 0.0f) {
            error = path + ".length: must be greater than 0";
            return false;
        }
        out.push_back(zone);
    }
    return true;
}

// The match is exact, capitals included. A new style must be added to the list and to the message.
bool barrierStyleKnown(const TrackLook& look, std::string& error) {
    for (const char* style : {"tyres", "concrete", "fence"})
        if (look.barrierStyle == style) return true;
    error = "look.barrierStyle: '" + look.barrierStyle + "' is not tyres, concrete or fence";
    return false;
}

// Without a "look" object the defaults in TrackLook stand.
bool readLook(const Json& j, TrackLook& look, std::string& error) {
    auto it = j.find("look");
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = "look: must be an object";
        return false;
    }
    // The style is tested last because it must have been read first; the default "tyres" passes
    // too.
    return engine::data::knownKeys(*it, "look", lookKeys, error) &&
           json::color(*it, "look", "ground", look.ground, error, false) &&
           json::color(*it, "look", "road", look.road, error, false) &&
           json::color(*it, "look", "barrier", look.barrier, error, false) &&
           json::color(*it, "look", "sky", look.sky, error, false) &&
           json::string(*it, "look", "barrierStyle", look.barrierStyle, error, false) &&
           json::integer(*it, "look", "scenerySeed", look.scenerySeed, error, false) &&
           barrierStyleKnown(look, error);
}

// Both ends are allowed. The stream prints limits briefly, 0.15 where std::to_string would give
// 0.150000.
bool range(float v, float lo, float hi, const std::string& field, std::string& error) {
    if (v >= lo && v <= hi) return true;
    std::ostringstream why;
    why << field << ": must be from " << lo << " to " << hi;
    error = why.str();
    return false;
}

// `maxHeight` is the one limit that differs between callers. `path` and `key` build the field
// name, such as "terrain.jumps[0].height".
bool readRises(const Json& j, const std::string& path, const char* key, float maxHeight,
               std::vector<Rise>& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    std::string list = path + "." + key;
    if (!it->is_array()) {
        error = list + ": must be a list of {\"at\", \"length\", \"height\"}";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& z = (*it)[i];
        std::string item = list + "[" + std::to_string(i) + "]";
        if (!z.is_object()) {
            error = item + ": must be an object";
            return false;
        }
        Rise r;
        if (!engine::data::knownKeys(z, item, riseKeys, error) || !json::number(z, item, "at", r.at, error) ||
            !json::number(z, item, "length", r.length, error) ||
            !json::number(z, item, "height", r.height, error))
            return false;
        // The 1e5 limit on `at` is only a sanity bound; the end of the rise is compared with the
        // real road length in checkDistances.
        if (!range(r.at, 0.0f, 1e5f, item + ".at", error) ||
            !range(r.length, 4.0f, 200.0f, item + ".length", error) ||
            !range(r.height, 0.0f, maxHeight, item + ".height", error))
            return false;
        out.push_back(r);
    }
    return true;
}

bool readRelief(const Json& j, Relief& relief, std::string& error) {
    auto it = j.find("terrain");
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = "terrain: must be an object";
        return false;
    }
    const std::string path = "terrain";
    // Each range test follows its own read, so it sees the value that will be used, default or
    // not. Limits and defaults must therefore agree: the default sand of 1.5 m equals
    // TrackData::shoulder and passes because range includes its ends.
    return engine::data::knownKeys(*it, path, terrainKeys, error) &&
           json::number(*it, path, "hills", relief.hills, error, false) &&
           range(relief.hills, 0.0f, 30.0f, "terrain.hills", error) &&
           json::number(*it, path, "hillLength", relief.hillLength, error, false) &&
           range(relief.hillLength, 40.0f, 1000.0f, "terrain.hillLength", error) &&
           json::number(*it, path, "bank", relief.bank, error, false) &&
           range(relief.bank, 0.0f, 20.0f, "terrain.bank", error) &&
           json::number(*it, path, "sand", relief.sand, error, false) &&
           range(relief.sand, TrackData::shoulder, 12.0f, "terrain.sand", error) &&
           readRises(*it, path, "bumps", 1.0f, relief.bumps, error) &&
           readRises(*it, path, "jumps", 3.0f, relief.jumps, error);
}

// Strictly less: on the closed loop a distance equal to the length is the start line again, and it
// is refused. The message cuts both figures to whole metres.
bool within(float v, float length, const std::string& field, std::string& error) {
    if (v < length) return true;
    error = field + ": " + std::to_string(static_cast<int>(v)) + " m is beyond the end of the " +
            std::to_string(static_cast<int>(length)) + " m track";
    return false;
}

bool readTrack(const Json& j, TrackData& t, std::string& error) {
    if (!engine::data::knownKeys(j, "", trackKeys, error) || !json::string(j, "", "name", t.name, error) ||
        !json::boolean(j, "", "lap", t.lap, error) || !json::number(j, "", "roadWidth", t.roadWidth, error) ||
        !json::number(j, "", "checkpointSpacing", t.checkpointSpacing, error) ||
        !json::number(j, "", "waypointSpacing", t.waypointSpacing, error, false) ||
        !json::integer(j, "", "reward", t.reward, error) ||
        !json::number(j, "", "catchUp", t.catchUp, error, false) ||
        !range(t.catchUp, 0.0f, 0.15f, "catchUp", error))
        return false;
    // Zero and negative widths get their own message before the range test: 0 reads "must be
    // greater than 0", 5 reads "must be from 8 to 40 m".
    if (t.roadWidth <= 0.0f) {
        error = "roadWidth: must be greater than 0";
        return false;
    }
    if (t.roadWidth < 8.0f || t.roadWidth > 40.0f) {
        error = "roadWidth: must be from 8 to 40 m";
        return false;
    }
    if (t.checkpointSpacing < 40.0f || t.checkpointSpacing > 500.0f) {
        error = "checkpointSpacing: must be from 40 to 500 m";
        return false;
    }
    if (t.waypointSpacing < 4.0f || t.waypointSpacing > 30.0f) {
        error = "waypointSpacing: must be from 4 to 30 m";
        return false;
    }
    if (t.reward < 0) {
        error = "reward: must not be negative";
        return false;
    }
    // The list readers append, so `t` has to be a fresh TrackData. The order here decides which
    // fault is reported when a file has several.
    if (!readPoints(j, t.controlPoints, error) || !readOpponents(j, t.opponents, error) ||
        !readNitro(j, t.nitro, error) || !readZones(j, "clap", t.clap, error) ||
        !readZones(j, "chase", t.chase, error) || !readLook(j, t.look, error) ||
        !readRelief(j, t.relief, error))
        return false;
    return true;
}

// Distances along the road can only be checked once the road is built.
bool checkDistances(const TrackData& t, std::string& error) {
    for (std::size_t i = 0; i < t.nitro.size(); ++i)
        if (!within(t.nitro[i], t.length(), "nitro[" + std::to_string(i) + "]", error)) return false;
    // The pairs hold pointers so that the lists are not copied. Testing the end is enough, since
    // `at` is not negative and `length` is positive. A zone cannot run across the start line: at
    // 780 with length 40 on an 800 m track ends at 820 and is refused.
    for (const auto& [key, zones] : {std::pair{"clap", &t.clap}, std::pair{"chase", &t.chase}})
        for (std::size_t i = 0; i < zones->size(); ++i)
            if (!within((*zones)[i].at + (*zones)[i].length, t.length(),
                        std::string(key) + "[" + std::to_string(i) + "]", error))
                return false;
    // A loop of its own because Rise is a different type from Zone; the rule for the end is the
    // same.
    for (const auto& [key, rises] :
         {std::pair{"terrain.bumps", &t.relief.bumps}, std::pair{"terrain.jumps", &t.relief.jumps}})
        for (std::size_t i = 0; i < rises->size(); ++i)
            if (!within((*rises)[i].at + (*rises)[i].length, t.length(),
                        std::string(key) + "[" + std::to_string(i) + "]", error))
                return false;
    return true;
}

}  // namespace

std::optional<TrackData> TrackData::parse(const std::string& text, const std::string& fileName,
                                          std::string& error) {
    Json j;
    std::string why;
    TrackData t;
    t.file = fileName;
    // The order matters: build needs the control points and relief that readTrack fills in, and
    // checkDistances needs the length that build sets. `why` collects the bare reason so that the
    // file name is put in front once, whichever step failed.
    if (!engine::data::parse(text, trackFormat, j, why) || !readTrack(j, t, why) || !t.build(why) ||
        !checkDistances(t, why)) {
        error = fileName + ": " + why;
        return std::nullopt;
    }
    return t;
}

// A read failure passes on readFile's own message without the prefix parse adds. The full path
// serves as the file name, so it ends up both in TrackData::file and in parse's errors.
std::optional<TrackData> TrackData::load(const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (!engine::data::readFile(path, text, error)) return std::nullopt;
    return parse(text, path.string(), error);
}

}  // namespace vehicle
