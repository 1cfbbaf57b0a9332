#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace present {

constexpr int sampleRate = 44100;

// Mono samples in -1..1 for a clip id: a few ids the game uses have a shape of their own,
// any other id gets a blip, a noise burst or a chord picked from its hash, the same on
// every run.
std::vector<float> synthesize(const std::string& clip);

// Mixes one-shots and loops into interleaved stereo. The audio thread calls `mix`; the
// frame loop calls the rest.
class Mixer {
public:
    struct Loop {
        std::uint64_t key;  // the sound source playing it
        std::string clip;
        float volume;
    };
    static constexpr std::size_t maxVoices = 32;

    void play(const std::string& clip, float volume);
    // The loops that sound from now on: new ones start, missing ones stop, kept ones go on.
    void setLoops(const std::vector<Loop>& loops);
    void setVolume(float globalVolume);
    void mix(float* stereo, int frames);
    std::size_t voiceCount();

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        Samples samples;
        std::size_t pos = 0;
        float volume = 1.0f;
        bool loop = false;
        std::uint64_t key = 0;
    };
    Samples clip(const std::string& id);

    std::map<std::string, Samples> cache_;  // frame loop only
    std::mutex mutex_;                      // guards what the audio thread reads
    std::vector<Voice> voices_;
    float volume_ = 1.0f;
};

// Hands the frame's sound requests, loops and volume (the game's, the player's, silence
// while the window is in the background) to the mixer.
void feedMixer(engine::Runtime& runtime, Mixer& mixer);

#ifndef __EMSCRIPTEN__
// The sound card, or SDL's silent "dummy" device when there is none; never fails the game.
class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    bool open() const { return device_ != 0; }

private:
    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
};
#endif

}  // namespace present
