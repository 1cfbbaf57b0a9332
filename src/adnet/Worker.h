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
//
// Where the thread that drains may not block (the browser's main thread, which would stall
// the page while it waits), the tasks run inline instead: on the draining thread, inside
// drain, in the order they were posted. The game drains once a frame either way, so both
// kinds give every task's effects at the same point of the frame.
class Worker {
public:
    enum class Kind { Thread, Inline };
#ifdef __EMSCRIPTEN__
    static constexpr Kind defaultKind = Kind::Inline;
#else
    static constexpr Kind defaultKind = Kind::Thread;
#endif

    explicit Worker(Kind kind = defaultKind) : kind_(kind) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { stop(); }

    // Starts the thread on first use; ignored once stopped.
    void post(std::function<void()> task);
    // Blocks until every task posted so far has run (an inline worker runs them here, and
    // those they post in turn).
    void drain();
    void stop();

private:
    void run();
    void runInline();
    // Runs the first task with the lock let go for it.
    void runFront(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    const Kind kind_;
    std::thread thread_;
};

}  // namespace adnet
