#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from other threads (ad callbacks) runs on the frame loop at the start of
// the next frame.
class MainThreadQueue {
public:
    void post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(work));
    }
    void runPending() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& w : batch) w();
    }
    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
