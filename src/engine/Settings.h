#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One setting the game reads, and the values it takes.
struct SettingKey {
    enum class Kind { Text, Flag, Number, Choice };
    std::string key;
    Kind kind = Kind::Text;
    std::vector<std::string> choices;  // Choice only
};

// App settings: flat "section.key" strings read from a JSON file (nested objects are
// joined with dots) and overridden from the command line. Only the known keys are taken,
// each with a value of its kind, so a misspelt key or value is refused, never ignored.
class Settings {
public:
    void setKnownKeys(std::vector<SettingKey> keys) { known_ = std::move(keys); }

    // Reads `file`; false with `error` ("FILE: reason") when it cannot be read or parsed, or
    // holds an unknown key or a value of the wrong kind.
    [[nodiscard]] bool loadFile(const std::filesystem::path& file, std::string& error);
    // A value from outside the game (the command line); false with `error` naming the key
    // and the values it takes.
    [[nodiscard]] bool override(const std::string& key, const std::string& value, std::string& error);
    // The game's own changes, unchecked.
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool getBool(const std::string& key, bool fallback) const;
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    const SettingKey* known(const std::string& key) const;
    bool check(const std::string& key, const std::string& value, std::string& error) const;

    std::map<std::string, std::string> values_;
    std::vector<SettingKey> known_;
};

}  // namespace engine
