#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int, std::string>;

// The game's saved progress: int and string values by key. Reads and writes work on a map
// in memory at once; `save` writes every change since the last save to SQLite in one
// transaction. The file holds one table, prefs(key TEXT PRIMARY KEY, value), with ints as
// SQLite integers and strings as text, so other tools can read and edit it.
class PreferenceStore {
public:
    // An empty path keeps everything in memory. A file that cannot be read as a store is
    // moved aside (its new name and the reason go to the log) and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(const std::string& key) const;          // 0 when absent or not an int
    std::string getString(const std::string& key) const;  // "" when absent or not a string
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key);
    // Makes every write so far durable; false (with an error in the log) when it failed,
    // in which case the changes stay pending for the next save.
    [[nodiscard]] bool save();

    const std::map<std::string, PrefValue>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    bool hasUnsavedChanges() const { return !dirty_.empty() || !deleted_.empty(); }

private:
    bool open(std::string& reason);
    bool load(std::string& reason);
    void close();
    bool moveAside(const std::string& reason);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefValue> values_;
    std::set<std::string> dirty_;
    std::set<std::string> deleted_;
};

}  // namespace engine
