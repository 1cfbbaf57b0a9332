#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace present {

// Samples as the mixer keeps them: 16 bits, -32767..32767 for -1..1, so a track takes half
// the room it would as floats and sounds the same (the step lies 96 dB below full scale).
using Pcm = std::vector<std::int16_t>;
Pcm toPcm(const std::vector<float>& samples);

// Whether a clip id names a music track ("music.menu", "music.race3", any case).
bool isMusic(const std::string& clip);

// Composes music tracks on a thread of its own. A track takes tens of milliseconds to
// write, so neither the first menu frame nor a scene load waits for one: the music starts
// a few frames later instead. Only the track asked for last is kept: each is megabytes of
// samples, and the menu's is composed again when a race ends sooner than a player hears.
class MusicComposer {
public:
    using Track = std::shared_ptr<const Pcm>;

    MusicComposer() = default;
    // Waits for the track in hand (if any); the ones still queued are never written.
    ~MusicComposer();
    MusicComposer(const MusicComposer&) = delete;
    MusicComposer& operator=(const MusicComposer&) = delete;

    // The track once composed, else null; the first ask queues it (and starts the thread).
    Track track(const std::string& clip);
    // Blocks until every track asked for so far is composed.
    void finish();
    // How many composed tracks are kept.
    std::size_t kept();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> queue_;
    std::set<std::string> asked_;
    std::string current_;  // the track asked for last
    std::map<std::string, Track> ready_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace present
