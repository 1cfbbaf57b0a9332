/*
 * Finds the game data by building an ordered list of folders from the resolved path of the
 * executable and the build-time paths, then probing them in turn for a settings.json. The probe
 * passes an error code, so a folder that is missing or can't be read counts as one without data
 * and the search goes on instead of throwing.
 */
#include "app/AssetsDir.h"

#include <algorithm>

namespace app {

namespace {

namespace fs = std::filesystem;

bool holdsData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "settings.json", ec);
}

// `path` lies inside `folder`; both already canonical.
bool inside(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, not characters: /a/build holds /a/build/bin/x, but not
    // /a/build2/x, since "build" and "build2" differ.
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

}  // namespace

std::vector<fs::path> assetsCandidates(const fs::path& executable) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(executable, ec);
    fs::path bin = exe.parent_path();
    std::vector<fs::path> found;
    found.push_back((bin.parent_path() / "share" / "dustline").lexically_normal());
    fs::path buildDir = fs::weakly_canonical(DUSTLINE_BUILD_DIR, ec);
    if (!buildDir.empty() && inside(exe, buildDir)) found.push_back(DUSTLINE_SOURCE_ASSETS);
    found.push_back(DUSTLINE_DATADIR);
    return found;
}

fs::path findAssetsDir(const fs::path& executable, std::string& error) {
    std::vector<fs::path> candidates = assetsCandidates(executable);
    for (const fs::path& dir : candidates)
        if (holdsData(dir)) return dir;
    error = "No game data (settings.json) found; looked in:";
    for (const fs::path& dir : candidates) error += "\n  " + dir.string();
    error += "\nName the data folder with --assets DIR.";
    return {};
}

fs::path selfExecutable(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    return fs::absolute(argv0, ec);
}

}  // namespace app
