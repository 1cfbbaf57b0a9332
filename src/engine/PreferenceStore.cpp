/*
 * Holds the progress as a map in memory and mirrors it to one SQLite file. Construction tries to
 * load the file for reading and writing; a damaged file is renamed aside and a new one made, while
 * another failure may fall back to reading without writing, or leave the session in memory alone.
 * The outcome is kept in `mode_`, which decides what a save does. Getters look only at the map;
 * writes change it and note the key in `dirty_` or `deleted_`. Saving replays both sets in one
 * transaction and clears them only after it commits.
 */
#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

// Opening waits this long for another program's lock; a save only this long, since a
// failed save is retried with the next one and the frame waits for it.
constexpr int openRetryMs = 5000;
constexpr int saveRetryMs = 1000;

const char* const readOnlyNotice = "Saved progress is read-only: nothing from this session will be saved";
const char* const unavailableNotice =
    "Saved progress could not be opened: nothing from this session will be saved";

// Runs one or more statements that need no rows back, stopping at the first that fails. SQLite
// allocates the message, so it is copied into `error` and freed here; without one, the text for
// the result code is used.
bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Owns one prepared statement. If preparing fails, `s` stays null, which callers check before use;
// finalizing null does nothing. Copying is barred because two owners would finalize the same
// statement.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// The text of the first column of the first row, as SQLite converts it.
bool firstValue(sqlite3* db, const char* sql, std::string& out) {
    Statement st(db, sql);
    if (!st.s || sqlite3_step(st.s) != SQLITE_ROW) return false;
    const unsigned char* t = sqlite3_column_text(st.s, 0);
    // Copied now, because SQLite's text pointer dies with the statement at the end of this
    // function.
    out = t ? reinterpret_cast<const char*>(t) : "";
    return true;
}

// Immutable opening needs a URI, in which a path's own '?', '#' and '%' must be escaped.
std::string uriPath(const std::filesystem::path& file) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works on unsigned bytes so that one above 127 cannot give a negative index into `hex`. A
    // space, 0x20, becomes %20 and '#', 0x23, becomes %23.
    for (unsigned char c : file.string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Serves both 64-bit integers and doubles: 3000000000 becomes 2147483647, and 2.9 is in range and
// is cut to 2. `asText` is used only for the log.
template <class Number>
int clampToInt(Number v, const std::string& key, const unsigned char* asText) {
    if (v >= static_cast<Number>(INT_MIN) && v <= static_cast<Number>(INT_MAX)) return static_cast<int>(v);
    log::warning("Preference " + key + " holds " + (asText ? reinterpret_cast<const char*>(asText) : "?") +
                 ", outside the 32-bit range; it is clamped");
    return v > 0 ? INT_MAX : INT_MIN;
}

// Another SQLite tool, or a table whose value column was declared TEXT, may hold a number
// as decimal text; such text reads as the number.
std::optional<int> asInt(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    const std::string& s = std::get<std::string>(v);
    std::size_t begin = s.find_first_not_of(' '), end = s.find_last_not_of(' ');
    if (begin == std::string::npos) return std::nullopt;
    // from_chars takes no leading '+', so it is stepped over here. A lone "+" then has begin past
    // end, and "+-5" must be refused by hand, or it would read as -5.
    bool plus = s[begin] == '+';
    if (plus) ++begin;
    if (begin > end || (plus && s[begin] == '-')) return std::nullopt;
    const char* first = s.data() + begin;
    const char* last = s.data() + end + 1;
    long long n = 0;
    auto [stop, ec] = std::from_chars(first, last, n);
    if (stop != last) return std::nullopt;
    // from_chars consumes all the digits even when they overflow, so a 30-digit number passes the
    // test above and is clamped here by its sign, while "12abc" has already been refused.
    if (ec == std::errc::result_out_of_range) return *first == '-' ? INT_MIN : INT_MAX;
    if (ec != std::errc()) return std::nullopt;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

std::string describe(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "the number " + std::to_string(*i);
    const std::string& s = std::get<std::string>(v);
    return "'" + (s.size() > 60 ? s.substr(0, 60) + "..." : s) + "'";
}

}  // namespace

bool PreferenceStore::Outcome::damaged() const {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::error_code ec;
    // An error here is not final: a bare file name has no parent folder to create and can still
    // open, so `open` decides and reports.
    std::filesystem::create_directories(file_.parent_path(), ec);
    open();
}

PreferenceStore::~PreferenceStore() { close(); }

// Clearing the handle lets this run repeatedly: before each load, after a failed one and on
// destruction. Nothing is saved here, so pending changes are lost with the object.
void PreferenceStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PreferenceStore::open() {
    Outcome outcome;
    if (load(Access::ReadWrite, outcome)) {
        if (mode_ == Mode::ReadOnly)
            log::warning("Preference store " + file_.string() + " is shown but not written (" +
                         outcome.reason + "); nothing from this session will be saved");
        return;
    }
    if (outcome.damaged()) {
        // With the damaged file out of the way, the second load creates an empty one. If the move
        // fails, `outcome` still holds the damage as the reason logged below.
        if (moveAside(outcome.reason) && load(Access::ReadWrite, outcome)) {
            notice_ = "Saved progress was damaged and is kept aside: a new game starts";
            return;
        }
    } else {
        // Each further load overwrites `outcome`, so the first failure is kept: it explains why
        // the file cannot be written.
        const Outcome first = outcome;
        int primary = first.code & 0xff;
        // A lock another program holds past the wait may guard a write in progress: reading
        // around it could show half of that write.
        bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        // Taking an error code keeps these checks from throwing. A size that cannot be read comes
        // back as the largest value, so it counts as a log with data and rules out the immutable
        // attempt.
        std::error_code ec;
        auto wal = std::filesystem::path(file_) += "-wal";
        bool walHoldsData =
            std::filesystem::is_regular_file(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
        // Without the means to write the shared index beside it, SQLite reads a store only
        // as immutable, which is sound while no log with newer writes lies beside it.
        if (!locked &&
            (load(Access::ReadOnly, outcome) || (!walHoldsData && load(Access::Immutable, outcome)))) {
            mode_ = Mode::ReadOnly;
            // Set after the load, which clears the notice when it starts.
            notice_ = readOnlyNotice;
            log::warning("Preference store " + file_.string() + " cannot be written (" + first.reason +
                         "); its progress is shown, but nothing from this session will be saved");
            return;
        }
        outcome = first;
    }
    mode_ = Mode::Unavailable;
    notice_ = unavailableNotice;
    log::error("Preference store " + file_.string() + " could not be opened (" + outcome.reason +
               "); the file is left as it is and nothing from this session will be saved");
}

// Starts from nothing on each attempt and fills `values_` and `mode_` only as far as it succeeds;
// on failure the values are emptied again. True means the values were read, not that they can be
// saved: the mode may still be ReadOnly, with the cause in `outcome.reason`.
bool PreferenceStore::load(Access access, Outcome& outcome) {
    close();
    values_.clear();
    notice_.clear();
    auto fail = [&](int code, std::string reason) {
        outcome = {code, std::move(reason)};
        close();
        values_.clear();
        return false;
    };
    // Code and message are taken from the connection before `fail` closes it.
    auto failHere = [&] { return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); };

    std::string name = file_.string();
    int flags =
        access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) {
        name = "file:" + uriPath(file_) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and its message says more;
    // without a handle only the result code is left.
    if (rc != SQLITE_OK) return db_ ? failHere() : fail(rc, sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, openRetryMs);

    // check before anything writes to the file, so a damaged one is moved aside untouched
    std::string verdict, version;
    if (!firstValue(db_, "PRAGMA quick_check", verdict)) return failHere();
    // The check ran but found faults, so no SQLite call failed; the code is supplied here so that
    // `damaged` answers true and `open` moves the file aside.
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "damaged: " + verdict);
    if (!firstValue(db_, "PRAGMA user_version", version)) return failHere();
    // SQLite keeps this as a signed 32-bit number, so it fits an int. A new file reads 0, below
    // layout version 1, and is stamped further down.
    const int fileVersion = std::stoi(version);

    bool writable = access == Access::ReadWrite;
    // SQLite may quietly open a write-protected file read-only although writing was asked for, so
    // success alone does not prove it can be written.
    if (writable && sqlite3_db_readonly(db_, "main") == 1) {
        writable = false;
        outcome.reason = "the file is read-only";
        notice_ = readOnlyNotice;
    } else if (writable && fileVersion > layoutVersion) {
        // a newer game may have changed what the keys mean: keep its file exactly as it is
        writable = false;
        outcome.reason =
            "its layout version " + version + " is newer than this game's " + std::to_string(layoutVersion);
        notice_ = "Saved progress is from a newer Dustline: nothing from this session will be saved";
    }
    if (writable) {
        std::string error;
        std::string stamp = "PRAGMA user_version = " + std::to_string(layoutVersion);
        // The version is stamped last, so a file whose table could not be created is not marked as
        // having this layout. FULL makes each commit in the write-ahead log reach the disk before
        // it counts as done.
        if (!exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", error) ||
            !exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", error) ||
            (fileVersion < layoutVersion && !exec(db_, stamp.c_str(), error)))
            return fail(sqlite3_extended_errcode(db_), error);
    }

    // Only the writable path creates the table, so a file opened without writing must already have
    // it, or the load fails here.
    Statement st(db_, "SELECT key, value FROM prefs");
    if (!st.s) return failHere();
    // An error halfway through the rows fails the whole load, so partial progress is not taken for
    // all of it.
    if (readValues(st.s) != SQLITE_DONE) return failHere();
    sqlite3_busy_timeout(db_, saveRetryMs);
    mode_ = writable ? Mode::ReadWrite : Mode::ReadOnly;
    return true;
}

int PreferenceStore::readValues(sqlite3_stmt* rows) {
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(rows, 0);
        // SQLite allows NULL in a TEXT primary key; such a row has no usable name.
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        // The type is asked for before any conversion, since reading a column as text can make it
        // undefined. A NULL value is left out of the map, so its key reads as absent.
        switch (sqlite3_column_type(rows, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(rows, 1);
                values_[key] = clampToInt(v, key, sqlite3_column_text(rows, 1));
                break;
            }
            case SQLITE_FLOAT: {
                double v = sqlite3_column_double(rows, 1);
                // NaN fails both range comparisons and would come out of the clamp as INT_MIN.
                if (!std::isnan(v)) values_[key] = clampToInt(v, key, sqlite3_column_text(rows, 1));
                break;
            }
            case SQLITE_NULL:
                break;
            default: {
                const unsigned char* t = sqlite3_column_text(rows, 1);
                // The byte count keeps text with embedded zero bytes whole.
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(rows, 1)));
            }
        }
    }
    return rc;
}

bool PreferenceStore::moveAside(const std::string& reason) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    auto sidecar = [](std::filesystem::path p, const char* extra) { return p += extra; };
    // never over an older moved-aside file: that one may be the only copy of some progress
    std::filesystem::path aside;
    std::error_code ec;
    // With the clock at 1000 seconds the suffix is .corrupt-1000, then .corrupt-1000-2 if that
    // name or its log is taken.
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec) && !std::filesystem::exists(sidecar(aside, "-wal"), ec))
            break;
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        log::error("Preference store " + file_.string() + " is unreadable (" + reason +
                   ") and could not be moved aside (" + ec.message() + ")");
        return false;
    }
    // The log can hold commits not yet in the main file, so it follows under the matching name.
    for (const char* extra : {"-wal", "-shm"}) {
        std::error_code ec2;
        if (std::filesystem::exists(sidecar(file_, extra), ec2))
            std::filesystem::rename(sidecar(file_, extra), sidecar(aside, extra), ec2);
    }
    log::error("Preference store " + file_.string() + " is unreadable (" + reason + "); moved aside to " +
               aside.string() + ", starting from defaults");
    return true;
}

const std::string& PreferenceStore::notice() const {
    static const std::string saveFailed = "Progress not saved: the game will try again";
    return saveFailing_ ? saveFailed : notice_;
}

// Values already in the map stay readable and writes still change it, but saving pending changes
// now returns false.
void PreferenceStore::runWithoutSaving(const std::string& notice) {
    close();
    mode_ = Mode::Unavailable;
    notice_ = notice;
}

int PreferenceStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    return asInt(it->second).value_or(0);
}

std::string PreferenceStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    // Numbers are not turned into text: a stored int 5 gives "", while stored text "5" gives "5"
    // here and 5 from `getInt`.
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void PreferenceStore::put(const std::string& key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Equality includes the type: setting int 5 over text "5" is a change and rewrites it as
        // an integer, though without a warning, since the old text reads as a number.
        if (it->second == value) return;
        bool unreadable = std::holds_alternative<int>(value) ? !asInt(it->second).has_value()
                                                             : std::holds_alternative<int>(it->second);
        // what another tool or an older game left there is gone after the next save
        if (unreadable)
            log::warning("Preference " + key + " held " + describe(it->second) + ", which does not read as " +
                         (std::holds_alternative<int>(value) ? "a number" : "text") + "; it is replaced by " +
                         describe(value));
    }
    values_[key] = std::move(value);
    // A key is in at most one of the two sets, so the order in which `save` works through them
    // does not matter.
    dirty_.insert(key);
    deleted_.erase(key);
    changed_ = true;
}

void PreferenceStore::setInt(const std::string& key, int value) { put(key, value); }

void PreferenceStore::setString(const std::string& key, const std::string& value) { put(key, value); }

void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
    // `save` looks up each dirty key in `values_`, so a removed key must leave this set. It is
    // recorded as deleted even when absent from the map, which also clears a row whose NULL value
    // was skipped on loading.
    dirty_.erase(key);
    deleted_.insert(key);
    changed_ = true;
}

bool PreferenceStore::save() {
    // Cleared even if the save then fails, so a failure does not ask for a retry every frame; the
    // sets keep the changes until a later save.
    changed_ = false;
    if (mode_ == Mode::Memory) {
        dirty_.clear();
        deleted_.clear();
        return true;
    }
    if (!hasUnsavedChanges()) return true;
    if (mode_ != Mode::ReadWrite) return false;  // the player was told when the store opened
    std::string err;
    // Takes the write lock at once, so waiting for another program happens here, before any row is
    // touched.
    bool ok = exec(db_, "BEGIN IMMEDIATE", err);
    if (ok) {
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
        ok = del.s && upsert.s;
        for (const auto& key : deleted_) {
            if (!ok) break;
            sqlite3_bind_text(del.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(del.s) == SQLITE_DONE;
            // Resetting readies the statement for the next key; binding again replaces the old
            // value.
            sqlite3_reset(del.s);
        }
        for (const auto& key : dirty_) {
            if (!ok) break;
            const PrefValue& v = values_.at(key);
            sqlite3_bind_text(upsert.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            // Binding by type lets `readValues` bring an int back as an int and text as text.
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(upsert.s, 2, *i);
            } else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_text(upsert.s, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(upsert.s) == SQLITE_DONE;
            sqlite3_reset(upsert.s);
        }
        // Read before the rollback, which would replace the connection's message.
        if (!ok) err = sqlite3_errmsg(db_);
        if (ok && !exec(db_, "COMMIT", err)) ok = false;
        if (!ok) {
            std::string ignored;
            // SQLite may already have rolled back after a serious error, making this fail too; its
            // message is dropped so that `err` keeps the real cause.
            exec(db_, "ROLLBACK", ignored);
        }
    }
    if (!ok) {
        // once per run of failures: every later save retries, and the notice stays up
        if (!saveFailing_)
            log::error("Saving preferences to " + file_.string() + " failed (" + err +
                       "); the changes are kept and the next save tries again");
        saveFailing_ = true;
        return false;
    }
    if (saveFailing_) log::info("Preferences saved again to " + file_.string());
    saveFailing_ = false;
    dirty_.clear();
    deleted_.clear();
    return true;
}

}  // namespace engine
