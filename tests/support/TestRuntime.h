#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace testing_support {

// A folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("dustline-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

constexpr float kFrame = 1.0f / 60.0f;

// A runtime on a real SQLite store in a temp folder, with a build list of scenes that the
// test defines, and helpers to run frames.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() : runtime(dir / "prefs.sqlite") { engine::log::setQuiet(true); }

    // Adds a scene to the build list and returns its index.
    int addScene(std::string name, std::function<void(engine::Scene&)> build) {
        auto list = runtime.buildList();
        list.push_back({std::move(name), std::move(build)});
        runtime.setBuildList(list);
        return static_cast<int>(list.size()) - 1;
    }
    // Builds a scene at once, outside any frame.
    engine::Scene& load(int index) {
        runtime.loadScene(index);
        return runtime.activeScene();
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime.frame(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void seconds(float s, float dt = kFrame) {
        int n = static_cast<int>(s / dt + 0.5f);
        frames(n, dt);
    }

    TempDir dir;
    engine::LogCapture logs;
    engine::Runtime runtime;
};

}  // namespace testing_support
