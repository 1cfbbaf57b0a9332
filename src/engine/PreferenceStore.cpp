#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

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

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string reason;
    if (!open(reason)) {
        log::error("Preference store " + file_.string() + " could not be opened (" + reason +
                   "); progress will not be saved");
    }
}

PreferenceStore::~PreferenceStore() { close(); }

void PreferenceStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::open(std::string& reason) {
    if (load(reason)) return true;
    close();
    values_.clear();
    // Only a file can be moved aside; a folder in the way or a missing place is reported
    // and left alone.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) return false;
    if (!moveAside(reason)) return false;
    if (load(reason)) return true;
    close();
    values_.clear();
    return false;
}

bool PreferenceStore::load(std::string& reason) {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // check before anything writes to the file, so a damaged one is moved aside untouched
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.s) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
        int rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
        const unsigned char* verdict = sqlite3_column_text(check.s, 0);
        std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (text != "ok") {
            reason = "damaged: " + text;
            return false;
        }
    }
    if (!exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", reason)) return false;
    if (!exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", reason)) return false;

    Statement st(db_, "SELECT key, value FROM prefs");
    if (!st.s) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        switch (sqlite3_column_type(st.s, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st.s, 1);
                if (v > INT_MAX || v < INT_MIN) {
                    log::warning("Preference " + key + " holds " + std::to_string(v) +
                                 ", outside the 32-bit range; it is clamped");
                    v = v > INT_MAX ? INT_MAX : INT_MIN;
                }
                values_[key] = static_cast<int>(v);
                break;
            }
            case SQLITE_FLOAT: values_[key] = static_cast<int>(sqlite3_column_double(st.s, 1)); break;
            case SQLITE_NULL: break;
            default: {
                const unsigned char* t = sqlite3_column_text(st.s, 1);
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(st.s, 1)));
            }
        }
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool PreferenceStore::moveAside(const std::string& reason) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    auto sidecar = [](std::filesystem::path p, const char* extra) { return p += extra; };
    // never over an older moved-aside file: that one may be the only copy of some progress
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec) && !std::filesystem::exists(sidecar(aside, "-wal"), ec)) break;
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        log::error("Preference store " + file_.string() + " is unreadable (" + reason +
                   ") and could not be moved aside (" + ec.message() + ")");
        return false;
    }
    for (const char* extra : {"-wal", "-shm"}) {
        std::error_code ec2;
        if (std::filesystem::exists(sidecar(file_, extra), ec2))
            std::filesystem::rename(sidecar(file_, extra), sidecar(aside, extra), ec2);
    }
    log::error("Preference store " + file_.string() + " is unreadable (" + reason + "); moved aside to " +
               aside.string() + ", starting from defaults");
    return true;
}

int PreferenceStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

std::string PreferenceStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void PreferenceStore::setInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_.insert(key);
    deleted_.erase(key);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
    deleted_.erase(key);
}

void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.erase(key);
    deleted_.insert(key);
}

bool PreferenceStore::save() {
    if (file_.empty()) {
        dirty_.clear();
        deleted_.clear();
        return true;
    }
    if (!db_) {
        log::error("Preference store " + file_.string() + " is not open; nothing saved");
        return false;
    }
    std::string err;
    if (!exec(db_, "BEGIN IMMEDIATE", err)) {
        log::error("Saving preferences failed: " + err);
        return false;
    }
    bool ok = true;
    {
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        Statement put(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
        ok = del.s && put.s;
        for (const auto& key : deleted_) {
            if (!ok) break;
            sqlite3_bind_text(del.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(del.s) == SQLITE_DONE;
            sqlite3_reset(del.s);
        }
        for (const auto& key : dirty_) {
            if (!ok) break;
            const PrefValue& v = values_.at(key);
            sqlite3_bind_text(put.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(put.s, 2, *i);
            } else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_text(put.s, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(put.s) == SQLITE_DONE;
            sqlite3_reset(put.s);
        }
        if (!ok) err = sqlite3_errmsg(db_);
    }
    if (ok && !exec(db_, "COMMIT", err)) ok = false;
    if (!ok) {
        std::string ignored;
        exec(db_, "ROLLBACK", ignored);
        log::error("Saving preferences failed: " + err);
        return false;
    }
    dirty_.clear();
    deleted_.clear();
    return true;
}

}  // namespace engine
