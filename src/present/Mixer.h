#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "present/MusicComposer.h"

namespace engine {
class Runtime;
}

namespace present {

constexpr int sampleRate = 44100;

// Mono samples in -1..1 for a clip id: a few ids the game uses have a shape of their own,
// any other id gets a blip, a noise burst or a chord picked from its hash, the same on
// every run. Music ("music.*") is composed here too, which takes a while.
std::vector<float> synthesize(const std::string& clip);

// One engine as the frame loop hands it over: its sound and where it is heard from.
struct EngineVoice {
    std::uint64_t key = 0;  // the engine it belongs to, so its voice carries on
    float rpm = 0.0f, load = 0.0f, skid = 0.0f, boost = 0.0f;
    float idleHz = 30.0f, roughness = 0.3f;
    float gain = 1.0f;   // after distance
    float pan = 0.0f;    // -1 left .. 1 right
    float pitch = 1.0f;  // the Doppler shift
};

// Mixes one-shots, loops and engines into interleaved stereo over three buses. The audio
// thread calls `mix`; the frame loop calls the rest. Music comes from a composer thread: a
// music loop sounds from the first feed after its track is written.
class Mixer {
public:
    struct Loop {
        std::uint64_t key;  // the sound source playing it
        std::string clip;
        float volume;
        engine::Bus bus;
    };
    static constexpr std::size_t maxVoices = 32;
    static constexpr std::size_t maxEngines = 8;

    void play(const std::string& clip, float volume, engine::Bus bus = engine::Bus::Effects,
              float pan = 0.0f);
    // The loops that sound from now on: new ones start, missing ones stop, kept ones go on.
    void setLoops(const std::vector<Loop>& loops);
    // The engines that sound from now on, the same way; a kept one glides to its new figures.
    void setEngines(const std::vector<EngineVoice>& engines);
    // The race's volume, on the effects bus only.
    void setVolume(float raceVolume);
    void setBusVolumes(float effects, float ui, float music);
    void mix(float* stereo, int frames);
    std::size_t voiceCount();
    // Waits for the music asked for so far (tests, benchmarks).
    void finishMusic() { composer_.finish(); }

    // Where the listener was at the last feed, to tell its speed (frame loop only).
    struct Ear {
        bool known = false;
        engine::Vec3 position{0.0f};
        double time = 0.0;
    } ear;

private:
    using Samples = std::shared_ptr<const Pcm>;
    struct Voice {
        Samples samples;
        std::size_t pos = 0;
        float volume = 1.0f;
        bool loop = false;
        std::uint64_t key = 0;
        engine::Bus bus = engine::Bus::Effects;
        float pan = 0.0f;
    };
    // An engine's running synthesis: the figures it glides from and its oscillators.
    struct Engine {
        EngineVoice now, target;
        std::uint32_t phase = 0;  // of the firing cycle, a full turn per 2^32
        std::uint32_t noise = 1;
        float rumble = 0.0f, hiss = 0.0f, hissLow = 0.0f, roar = 0.0f;
        bool fresh = true;
    };
    Samples clip(const std::string& id);
    void mixEngine(Engine& e, float* stereo, int frames, float gain);
    float busGain(engine::Bus bus) const;

    std::map<std::string, Samples> cache_;  // frame loop only
    MusicComposer composer_;
    std::mutex mutex_;  // guards what the audio thread reads
    std::vector<Voice> voices_;
    std::vector<Engine> engines_;
    float volume_ = 1.0f;
    float buses_[3] = {1.0f, 1.0f, 1.0f};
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
