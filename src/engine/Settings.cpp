/*
 * Keeps settings as text under flat keys, filled from a JSON file or one at a time by `override`,
 * and read back with a fallback. Both ways in pass through `check`, which holds a value against
 * the list of known keys and their kinds. A later value replaces an earlier one, so the order of
 * loading and overriding decides which counts.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/DataFile.h"

namespace engine {

namespace {

// Values of the file as the command line would give them: "true", "10", "text".
bool flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string>& out,
             std::string& error) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Only a top-level "format" is left out, as it belongs to the file and is no setting;
            // deeper down the name is treated like any other key.
            if (prefix.empty() && it.key() == "format") continue;
            if (!flatten(it.value(), data::field(prefix, it.key()), out, error)) return false;
        }
        return true;
    }
    // Text is taken without its JSON quotes, while `dump` turns true into "true" and 10 into "10".
    // Arrays and null end in the error, where the comma operator sets the message and returns
    // false.
    if (j.is_string())
        out[prefix] = j.get<std::string>();
    else if (j.is_boolean() || j.is_number())
        out[prefix] = j.dump();
    else
        return error = prefix + ": must be a text, a number, true or false", false;
    return true;
}

// {"a", "b", "c"} becomes "a, b or c", and a single word stays bare.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}

bool isNumber(const std::string& text) {
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "10x" fails; "inf" and "1e999" parse but are refused as
    // not finite.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(d);
}

}  // namespace

// The pointer leads into `known_` and holds only while that list is unchanged.
const SettingKey* Settings::known(const std::string& key) const {
    auto it = std::find_if(known_.begin(), known_.end(), [&](const SettingKey& k) { return k.key == key; });
    return it == known_.end() ? nullptr : &*it;
}

bool Settings::check(const std::string& key, const std::string& value, std::string& error) const {
    const SettingKey* setting = known(key);
    if (!setting) {
        error = key + ": unknown";
        return false;
    }
    using Kind = SettingKey::Kind;
    switch (setting->kind) {
        case Kind::Text:
            return true;
        case Kind::Flag:
            // Stricter than `getBool`: a flag given as 1 in the file arrives as "1" and is refused
            // here.
            if (value == "true" || value == "false") return true;
            error = key + ": '" + value + "' is not true or false";
            return false;
        case Kind::Number:
            if (isNumber(value)) return true;
            error = key + ": '" + value + "' is not a number";
            return false;
        case Kind::Choice:
            if (std::find(setting->choices.begin(), setting->choices.end(), value) != setting->choices.end())
                return true;
            error = key + ": '" + value + "' is not " + joined(setting->choices);
            return false;
    }
    return false;
}

bool Settings::loadFile(const std::filesystem::path& file, std::string& error) {
    // The file nests as deeply as its longest key has parts.
    data::Format format{1, 1};
    // A key such as "a.b.c" has two dots and so needs depth 3.
    for (const SettingKey& k : known_)
        format.maxDepth =
            std::max(format.maxDepth, 1 + static_cast<int>(std::count(k.key.begin(), k.key.end(), '.')));
    std::string text, why;
    nlohmann::json j;
    if (!data::readFile(file, text, error)) return false;
    // Values gather here first, so a file with one bad entry changes no setting at all.
    std::map<std::string, std::string> read;
    bool ok = data::parse(text, format, j, why) && flatten(j, "", read, why);
    for (auto it = read.begin(); ok && it != read.end(); ++it) ok = check(it->first, it->second, why);
    if (!ok) {
        error = file.string() + ": " + why;
        return false;
    }
    // Keys the file does not mention keep the value they had.
    for (auto& [key, value] : read) values_[key] = std::move(value);
    return true;
}

bool Settings::override(const std::string& key, const std::string& value, std::string& error) {
    // Tested ahead of `check` to give a message that lists the valid names.
    if (!known(key)) {
        std::vector<std::string> names;
        for (const SettingKey& k : known_) names.push_back(k.key);
        error = key + ": unknown (the settings are " + joined(names) + ")";
        return false;
    }
    if (!check(key, value, error)) return false;
    values_[key] = value;
    return true;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    // Text that is neither form counts as not set.
    return fallback;
}

}  // namespace engine
