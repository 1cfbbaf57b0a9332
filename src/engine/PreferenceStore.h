#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefValue = std::variant<int, std::string>;

// The game's saved progress: int and string values by key. Reads and writes work on a map
// in memory at once; `save` writes every change since the last save to SQLite in one
// transaction. The file holds one table, prefs(key TEXT PRIMARY KEY, value), with ints as
// SQLite integers and strings as text, so other tools can read and edit it; its
// `user_version` is the layout's version.
class PreferenceStore {
public:
    // How this run uses the file.
    enum class Mode {
        Memory,       // no file: everything lives in memory and saving always succeeds
        ReadWrite,    // the file is read at the start and written by `save`
        ReadOnly,     // the file is read but never written: a folder or file without
                      // write access, a full disk, a layout newer than this game knows
        Unavailable,  // the file could not be read at all: locked, no permission, no folder
    };
    static constexpr int layoutVersion = 1;

    // An empty path keeps everything in memory. Only a file that SQLite finds damaged is
    // moved aside (its new name and the reason go to the log) so that the store starts
    // empty; every other failure leaves the file as it is and plays on read-only or from
    // memory, with a notice for the player.
    explicit PreferenceStore(std::filesystem::path file = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // 0 when absent or not a number; an int stored as decimal text reads as that int.
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;  // "" when absent or not a string
    // Writing the value a key already holds changes nothing and asks for no save.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key);
    // Makes every write so far durable; false when it failed (reported once on the log and
    // in `notice` until a save succeeds again), in which case the changes stay pending for
    // the next save.
    [[nodiscard]] bool save();
    // A write has changed something since the last save: the runtime saves at the end of
    // such a frame, so no progress waits in memory for a later save.
    bool changedSinceSave() const { return changed_; }

    // Stops saving for this run (the app has no usable folder for the file); `notice`
    // tells the player.
    void runWithoutSaving(const std::string& notice);

    Mode mode() const { return mode_; }
    // One line for the player while progress is not being saved; "" while all is well.
    const std::string& notice() const;

    const std::map<std::string, PrefValue>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    bool hasUnsavedChanges() const { return !dirty_.empty() || !deleted_.empty(); }

private:
    enum class Access { ReadWrite, ReadOnly, Immutable };
    // Why a load failed, or why a loaded file is not written.
    struct Outcome {
        int code = 0;  // SQLite's extended result code
        std::string reason;
        bool damaged() const;
    };
    void open();
    bool load(Access access, Outcome& outcome);
    int readValues(sqlite3_stmt* rows);  // the last step's result
    void close();
    bool moveAside(const std::string& reason);
    void put(const std::string& key, PrefValue value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::Memory;
    std::string notice_;  // what the opening found; a failing save speaks over it
    bool saveFailing_ = false;
    bool changed_ = false;
    std::map<std::string, PrefValue> values_;
    std::set<std::string> dirty_;
    std::set<std::string> deleted_;
};

}  // namespace engine
