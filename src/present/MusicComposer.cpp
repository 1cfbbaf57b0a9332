/*
 * Turns float samples into 16-bit ones and composes music on a worker thread. A caller polls
 * track(), which queues an unknown clip and returns null; run() takes it off the queue,
 * synthesizes it and stores the result for a later poll. One mutex guards the queue, the sets and
 * the flags that both threads share.
 */
#include "present/MusicComposer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "present/Mixer.h"

namespace present {

Pcm toPcm(const std::vector<float>& samples) {
    Pcm out(samples.size());
    // Clamping first keeps loud samples from wrapping: 2.0 gives 32767, and 0.5 gives 16383.5,
    // rounded to 16384.
    std::transform(samples.begin(), samples.end(), out.begin(), [](float x) {
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

bool isMusic(const std::string& clip) {
    const std::string prefix = "music.";
    if (clip.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(clip[i])) != prefix[i]) return false;
    return true;
}

MusicComposer::~MusicComposer() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

MusicComposer::Track MusicComposer::track(const std::string& clip) {
    std::lock_guard lock(mutex_);
    if (clip != current_) {
        // a voice still playing the old one holds its own share of the samples
        ready_.erase(current_);
        asked_.erase(current_);
        std::erase(queue_, current_);
        current_ = clip;
    }
    if (auto it = ready_.find(clip); it != ready_.end()) return it->second;
    // A repeated ask inserts nothing, so polling every frame queues the clip once.
    if (asked_.insert(clip).second) {
        queue_.push_back(clip);
        // started at the first ask, so a mixer that never plays music never has a thread
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }
    return nullptr;
}

void MusicComposer::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

std::size_t MusicComposer::kept() {
    std::lock_guard lock(mutex_);
    return ready_.size();
}

void MusicComposer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        std::string clip = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released: the queue may now be empty, and finish() must still
        // wait.
        busy_ = true;
        // Composing runs unlocked, so track() need not wait for it.
        lock.unlock();
        auto composed = std::make_shared<const Pcm>(toPcm(synthesize(clip)));
        lock.lock();
        // one forgotten while it was being composed is not kept
        if (asked_.count(clip)) ready_[clip] = std::move(composed);
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace present
