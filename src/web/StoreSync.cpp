/*
 * Watches a folder and asks the page to copy it when the names, sizes or write times of its
 * entries differ from those of the frame before.
 */
#include "web/StoreSync.h"

#include <filesystem>

// page/store.js
extern "C" void dustline_store_restore(const char* dir);
extern "C" void dustline_store_copy();

namespace web {

void StoreSync::restore(const std::string& dir) { dustline_store_restore(dir.c_str()); }

std::string StoreSync::signature() const {
    std::string s;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty signature instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        auto size = static_cast<unsigned long long>(entry.file_size(ec));
        auto time = static_cast<long long>(entry.last_write_time(ec).time_since_epoch().count());
        s += entry.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time) + ";";
    }
    return s;
}

void StoreSync::afterFrame() {
    std::string now = signature();
    // The first call only sets the baseline.
    if (first_) {
        first_ = false;
        last_ = now;
        return;
    }
    if (now == last_) return;
    last_ = now;
    dustline_store_copy();
}

}  // namespace web
