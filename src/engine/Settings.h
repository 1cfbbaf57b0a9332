#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

// App settings: flat "section.key" strings read from a JSON file (nested objects are
// joined with dots) and overridden from the command line.
class Settings {
public:
    // Reads `file`; false with `error` ("FILE: reason") when it cannot be read or parsed.
    bool loadFile(const std::filesystem::path& file, std::string& error);
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool getBool(const std::string& key, bool fallback) const;
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
