/*
 * Turns the JSON truck list into checked TruckData values and applies bought speed upgrades to a
 * copy of one. loadTrucks reads the text, parses it, checks the outer keys and hands each list
 * entry to readTruck, which fills the fields first and range-checks them afterwards. The first
 * problem ends the load: its reason goes into `error` and no partial list is returned. List order
 * is kept, and index 0 must be the free truck.
 */
#include "vehicle/TruckCatalog.h"

#include <algorithm>

#include "vehicle/JsonRead.h"

namespace vehicle {

// The trucks file format: its version, its depth (colours in a truck in the list) and
// every key each of its objects may hold.
static constexpr engine::data::Format trucksFormat{1, 4};
static constexpr std::string_view fileKeys[] = {"format", "trucks"};
// A new truck figure needs its key here as well as a read in readTruck, or files that use it are
// turned down as holding an unknown key.
static constexpr std::string_view truckKeys[] = {
    "name",     "price",      "mass",      "engineForce", "brakeForce", "topSpeedKmh", "grip",
    "steer",    "suspension", "bump",      "rebound",     "bodyRoll",   "rearDrive",   "driveBite",
    "peakSlip", "slideSlip",  "slideGrip", "bodyColor",   "wheelColor"};

static bool readTruck(const nlohmann::json& j, const std::string& path, TruckData& t, std::string& error) {
    using namespace json;
    if (!j.is_object()) {
        error = path + ": must be an object";
        return false;
    }
    // The || chain stops at the first failure, so `error` keeps that one reason. The tyre figures
    // pass false because they are optional; the others must be present.
    if (!engine::data::knownKeys(j, path, truckKeys, error) || !string(j, path, "name", t.name, error) ||
        !integer(j, path, "price", t.price, error) || !number(j, path, "mass", t.mass, error) ||
        !number(j, path, "engineForce", t.engineForce, error) ||
        !number(j, path, "brakeForce", t.brakeForce, error) ||
        !number(j, path, "topSpeedKmh", t.topSpeedKmh, error) || !number(j, path, "grip", t.grip, error) ||
        !number(j, path, "steer", t.steer, error) || !number(j, path, "suspension", t.suspension, error) ||
        !number(j, path, "bump", t.bump, error) || !number(j, path, "rebound", t.rebound, error) ||
        !number(j, path, "bodyRoll", t.bodyRoll, error) ||
        !number(j, path, "rearDrive", t.tyres.rearDrive, error, false) ||
        !number(j, path, "driveBite", t.tyres.driveBite, error, false) ||
        !number(j, path, "peakSlip", t.tyres.peakSlip, error, false) ||
        !number(j, path, "slideSlip", t.tyres.slideSlip, error, false) ||
        !number(j, path, "slideGrip", t.tyres.slideGrip, error, false) ||
        !color(j, path, "bodyColor", t.bodyColor, error) ||
        !color(j, path, "wheelColor", t.wheelColor, error))
        return false;
    // Both ends are allowed, so despite the name a zero passes where lo is 0, as for grip.
    auto positive = [&](float v, const char* key, float lo, float hi) {
        if (v >= lo && v <= hi) return true;
        // Trims the six decimals of to_string for the message: 0.500000 becomes 0.5, and
        // 500.000000 loses its zeros and then the bare point.
        auto text = [](float x) {
            std::string s = std::to_string(x);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        error = field(path, key) + ": must be from " + text(lo) + " to " + text(hi);
        return false;
    };
    if (t.price < 0) {
        error = field(path, "price") + ": must not be negative";
        return false;
    }
    // peakSlip is checked before slideSlip because it sets that lower bound: a peak of 0.12 needs
    // a slide slip of at least 0.17. The bound also holds for defaults, so a file giving only a
    // peakSlip of 0.38 fails, as the default slideSlip of 0.4 is under 0.43.
    return positive(t.mass, "mass", 500, 10000) && positive(t.engineForce, "engineForce", 1000, 40000) &&
           positive(t.brakeForce, "brakeForce", 1000, 80000) &&
           positive(t.topSpeedKmh, "topSpeedKmh", 20, 300) && positive(t.grip, "grip", 0, 3) &&
           positive(t.steer, "steer", 5, 60) && positive(t.suspension, "suspension", 10, 100) &&
           positive(t.bump, "bump", 0.5f, 20) && positive(t.rebound, "rebound", 0.5f, 20) &&
           positive(t.bodyRoll, "bodyRoll", 0, 0.5f) && positive(t.tyres.rearDrive, "rearDrive", 0, 1) &&
           positive(t.tyres.driveBite, "driveBite", 1, 5) &&
           positive(t.tyres.peakSlip, "peakSlip", 0.03f, 0.4f) &&
           positive(t.tyres.slideSlip, "slideSlip", t.tyres.peakSlip + 0.05f, 1.2f) &&
           positive(t.tyres.slideGrip, "slideGrip", 0.3f, 1);
}

TruckData upgraded(TruckData truck, int level) {
    // Steps add up rather than compound: level 2 turns 9000 N into 11700 N and 110 km/h into 123.2
    // km/h. The truck comes in by value, so the caller's entry keeps its base figures and must be
    // the one upgraded again.
    const float steps = static_cast<float>(std::clamp(level, 0, 2));
    truck.engineForce *= 1.0f + 0.15f * steps;
    truck.topSpeedKmh *= 1.0f + 0.06f * steps;
    return truck;
}

std::optional<std::vector<TruckData>> loadTrucks(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::string text;
    // readFile writes `error` itself; later failures put their reason in `why` first, and located
    // adds the file name and place.
    if (!engine::data::readFile(file, text, error)) return std::nullopt;
    nlohmann::json j;
    std::string why;
    if (!engine::data::parse(text, trucksFormat, j, why) || !engine::data::knownKeys(j, "", fileKeys, why)) {
        error = engine::data::located(name, text, why);
        return std::nullopt;
    }
    auto list = j.find("trucks");
    if (list == j.end() || !list->is_array() || list->empty()) {
        error = engine::data::located(name, text, "trucks: must be a non-empty list");
        return std::nullopt;
    }
    std::vector<TruckData> out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        TruckData t;
        // The index goes into the path, so a bad figure in the second truck is reported under
        // trucks[1].
        if (!readTruck((*list)[i], "trucks[" + std::to_string(i) + "]", t, why)) {
            error = engine::data::located(name, text, why);
            return std::nullopt;
        }
        out.push_back(std::move(t));
    }
    if (out[0].price != 0) {
        error = engine::data::located(name, text,
                                      "trucks[0].price: the first truck is the free one and must cost 0");
        return std::nullopt;
    }
    return out;
}

}  // namespace vehicle
