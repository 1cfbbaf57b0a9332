/*
 * Keeps a first-in, first-out queue under one mutex: wake_ tells the thread of work, idle_ tells
 * drain that a task has ended.
 */
#include "adnet/Worker.h"

namespace adnet {

void Worker::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
    if (kind_ == Kind::Inline) return;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void Worker::drain() {
    if (kind_ == Kind::Inline) {
        runInline();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // A task draining its own worker would wait for itself, since busy_ stays true while it runs.
    if (thread_.get_id() == std::this_thread::get_id()) return;
    idle_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !busy_); });
}

void Worker::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    // A thread cannot join itself; a stop from inside a task sets the flag, and run ends after
    // that task.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Worker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) break;
        runFront(lock);
        idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

void Worker::runInline() {
    std::unique_lock<std::mutex> lock(mutex_);
    // a task that drains runs nothing itself: the drain it is part of goes on after it
    if (busy_) return;
    while (!stopping_ && !tasks_.empty()) runFront(lock);
}

void Worker::runFront(std::unique_lock<std::mutex>& lock) {
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Set before the unlock: the queue may now be empty, and busy_ alone keeps drain waiting for
    // the task in hand.
    busy_ = true;
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
}

}  // namespace adnet
