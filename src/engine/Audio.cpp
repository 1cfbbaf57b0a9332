/*
 * Queues the sounds the game asks for until takeRequests hands them over, and counts each
 * non-empty request by clip.
 */
#include "engine/Audio.h"

#include "engine/Runtime.h"

namespace engine {

void Audio::play(const SoundClip& clip, float vol, Bus bus) {
    if (clip.empty()) return;
    ++counts_[clip];
    // The count above rises even when the queue is full: 70 calls with no takeRequests between
    // them queue 64, yet playCount reports 70.
    if (requests_.size() < 64) requests_.push_back({clip, vol, bus, false, Vec3(0.0f)});
}

void Audio::playAt(const SoundClip& clip, float vol, Vec3 position) {
    if (clip.empty()) return;
    ++counts_[clip];
    if (requests_.size() < 64) requests_.push_back({clip, vol, Bus::Effects, true, position});
}

int Audio::playCount(const SoundClip& clip) const {
    auto it = counts_.find(clip);
    // Looking up with find keeps a clip that was never asked for out of the map.
    return it == counts_.end() ? 0 : it->second;
}

std::vector<PlayRequest> Audio::takeRequests() {
    std::vector<PlayRequest> out;
    out.swap(requests_);
    return out;
}

void SoundSource::describe(Describe<SoundSource>& d) { d.name("SoundSource"); }

void SoundSource::playOneShot(const SoundClip& c) { runtime().audio().play(c, volume, bus); }

void EngineSound::describe(Describe<EngineSound>& d) {
    d.name("EngineSound");
    d.value("rpm", &EngineSound::rpm);
    d.value("load", &EngineSound::load);
    d.value("skid", &EngineSound::skid);
    d.value("boost", &EngineSound::boost);
}

}  // namespace engine
