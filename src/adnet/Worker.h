#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace adnet {

// The ad network's own thread: runs posted tasks one after the other, as a real SDK's
// callback thread would. Stopping joins the thread and drops what has not run yet, so no
// task runs once its owner is gone.
class Worker {
public:
    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { stop(); }

    // Starts the thread on first use; ignored once stopped.
    void post(std::function<void()> task);
    // Blocks until every task posted so far has run.
    void drain();
    void stop();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace adnet
