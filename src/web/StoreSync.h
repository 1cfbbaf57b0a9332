#pragma once

#include <string>

namespace web {

// Keeps the store's folder in IndexedDB: the page's memory file system is lost on a reload,
// so each frame that changed a file of the folder (a save, a corrupt store moved aside) is
// followed by a copy into IndexedDB. Copies never overlap; one asked for while another runs
// follows it. Each finished copy says {"event":"stored"} on the console.
class StoreSync {
public:
    explicit StoreSync(std::string dir) : dir_(std::move(dir)) {}

    // Mounts the folder and fills it from IndexedDB, then calls dustlineStoreRestored().
    static void restore(const std::string& dir);
    void afterFrame();

private:
    std::string signature() const;

    std::string dir_;
    std::string last_;
    bool first_ = true;
};

}  // namespace web
