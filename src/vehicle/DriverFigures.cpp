/*
 * Loads the computer drivers' figures from a JSON file and checks them. Each reader stops at the
 * first problem and leaves a message that starts with the path of the field where its own check
 * failed. The loader adds the file's name and contents to place that message, and returns either a
 * fully checked set or nothing.
 */
#include "vehicle/DriverFigures.h"

#include "vehicle/JsonRead.h"

namespace vehicle {

namespace {

constexpr engine::data::Format driversFormat{1, 3};
constexpr std::string_view fileKeys[] = {"format", "cornering", "form", "difficulty"};
constexpr std::string_view formKeys[] = {"worst", "best"};
constexpr std::string_view settingKeys[] = {"easy", "normal", "hard"};
constexpr std::string_view difficultyKeys[] = {"skill", "pace"};

// Shortens a bound for messages: 0.5 is printed as "0.500000" and cut to "0.5". For 20 the point
// stops the trimming at "20.", so the zero of 20 itself survives, and then the point goes too.
std::string text(float x) {
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Both bounds are allowed values. A NaN fails both comparisons and is reported as out of range.
bool within(float v, const std::string& at, float lo, float hi, std::string& error) {
    if (v >= lo && v <= hi) return true;
    error = at + ": must be from " + text(lo) + " to " + text(hi);
    return false;
}

// The result points into `parent`, so it must not outlive it. Null means the member is missing, is
// not an object or failed the key check.
const nlohmann::json* object(const nlohmann::json& parent, const std::string& path, const char* key,
                             std::span<const std::string_view> known, std::string& error) {
    auto it = parent.find(key);
    std::string at = json::field(path, key);
    if (it == parent.end() || !it->is_object()) {
        error = at + ": must be an object";
        return nullptr;
    }
    return engine::data::knownKeys(*it, at, known, error) ? &*it : nullptr;
}

bool readDifficulty(const nlohmann::json& all, const char* name, DriverFigures::Difficulty& d,
                    std::string& error) {
    const nlohmann::json* j = object(all, "difficulty", name, difficultyKeys, error);
    std::string at = json::field("difficulty", name);
    // The order matters: `j` is tested before it is dereferenced, and each number is read before
    // its range is checked.
    return j && json::number(*j, at, "skill", d.skill, error) &&
           json::number(*j, at, "pace", d.pace, error) &&
           within(d.skill, json::field(at, "skill"), 0.3f, 1.5f, error) &&
           within(d.pace, json::field(at, "pace"), 0.5f, 1.5f, error);
}

bool read(const nlohmann::json& j, DriverFigures& f, std::string& error) {
    if (!engine::data::knownKeys(j, "", fileKeys, error) ||
        !json::number(j, "", "cornering", f.cornering, error) ||
        !within(f.cornering, "cornering", 1.0f, 20.0f, error))
        return false;
    const nlohmann::json* form = object(j, "", "form", formKeys, error);
    if (!form || !json::number(*form, "form", "worst", f.formWorst, error) ||
        !json::number(*form, "form", "best", f.formBest, error) ||
        !within(f.formWorst, "form.worst", 0.5f, 1.0f, error) ||
        !within(f.formBest, "form.best", 0.5f, 1.0f, error))
        return false;
    // Equal values pass, so 0.8 for both gives a form without spread.
    if (f.formWorst > f.formBest) {
        error = "form.worst: must not be above form.best";
        return false;
    }
    const nlohmann::json* all = object(j, "", "difficulty", settingKeys, error);
    return all && readDifficulty(*all, "easy", f.easy, error) &&
           readDifficulty(*all, "normal", f.normal, error) && readDifficulty(*all, "hard", f.hard, error);
}

}  // namespace

// Any other setting, the empty string included, means normal. The reference is to a member, so it
// lives only as long as these figures.
const DriverFigures::Difficulty& DriverFigures::difficulty(const std::string& setting) const {
    if (setting == "easy") return easy;
    if (setting == "hard") return hard;
    return normal;
}

std::optional<DriverFigures> loadDriverFigures(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::string contents;
    if (!engine::data::readFile(file, contents, error)) return std::nullopt;
    nlohmann::json j;
    std::string why;
    DriverFigures f;
    // Parsing fills `j` before it is read. A failure may leave `f` partly filled, which is why it
    // is dropped rather than returned.
    if (!engine::data::parse(contents, driversFormat, j, why) || !read(j, f, why)) {
        error = engine::data::located(name, contents, why);
        return std::nullopt;
    }
    return f;
}

}  // namespace vehicle
