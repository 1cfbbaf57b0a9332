#include "present/Mixer.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace present {

namespace {

constexpr float twoPi = 6.28318530718f;

std::uint32_t hashOf(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

struct Noise {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(seconds * sampleRate); }

// A tone with a short attack and an exponential fade; `harmonic` adds an odd overtone.
void addTone(std::vector<float>& out, float start, float seconds, float freq, float gain, float decay,
             float harmonic = 0.0f) {
    std::size_t s0 = samplesFor(start);
    std::size_t n = samplesFor(seconds);
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / sampleRate;
        float env = std::min(1.0f, t / 0.004f) * std::exp(-decay * t);
        float release = std::min(1.0f, static_cast<float>(n - i) / (0.005f * sampleRate));
        float v = std::sin(twoPi * freq * t) + harmonic * std::sin(3.0f * twoPi * freq * t);
        out[s0 + i] += gain * env * release * v;
    }
}

// Low-passed noise; the cut-off moves from `fromCut` to `toCut` (0..1 filter factors).
void addNoise(std::vector<float>& out, float seconds, float gain, float fromCut, float toCut, float decay,
              std::uint32_t seed, float wobble = 0.0f) {
    std::size_t n = samplesFor(seconds);
    if (out.size() < n) out.resize(n, 0.0f);
    Noise noise{seed};
    float y = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        float t = static_cast<float>(i) / sampleRate;
        float cut = fromCut + (toCut - fromCut) * k;
        y += cut * (noise.next() - y);
        float env = std::min(1.0f, t / 0.02f) * std::exp(-decay * t) * std::min(1.0f, (1.0f - k) * 20.0f);
        float mod = 1.0f + wobble * std::sin(twoPi * 3.0f * t);
        out[i] += gain * env * mod * y;
    }
}

// One second of a low rumble whose partials all repeat within the second, so it loops
// without a seam.
std::vector<float> engineLoop() {
    std::vector<float> out(samplesFor(1.0f));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / sampleRate;
        float v = 0.0f;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(twoPi * 48.0f * static_cast<float>(k) * t) / static_cast<float>(k);
        float firing = 0.75f + 0.25f * std::sin(twoPi * 24.0f * t);
        out[i] = 0.35f * v * firing;
    }
    return out;
}

bool has(const std::string& id, const char* word) { return id.find(word) != std::string::npos; }

}  // namespace

std::vector<float> synthesize(const std::string& clip) {
    std::string id = clip;
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::uint32_t h = hashOf(id);
    std::vector<float> out;
    if (has(id, "engine")) return engineLoop();
    if (has(id, "countdown")) {
        addTone(out, 0.0f, 0.18f, 660.0f, 0.5f, 8.0f, 0.2f);
    } else if (id == "go" || has(id, "start")) {
        addTone(out, 0.0f, 0.5f, 990.0f, 0.5f, 3.0f, 0.2f);
    } else if (has(id, "click") || has(id, "btn") || has(id, "button")) {
        addTone(out, 0.0f, 0.04f, 1500.0f, 0.5f, 90.0f);
    } else if (has(id, "coin")) {
        addTone(out, 0.0f, 0.08f, 988.0f, 0.35f, 6.0f, 0.3f);
        addTone(out, 0.08f, 0.22f, 1319.0f, 0.35f, 9.0f, 0.3f);
    } else if (has(id, "nitro") || has(id, "nos") || has(id, "boost")) {
        addNoise(out, 0.8f, 1.2f, 0.05f, 0.6f, 2.0f, h);
    } else if (has(id, "crowd") || has(id, "clap") || has(id, "cheer")) {
        addNoise(out, 2.0f, 1.0f, 0.35f, 0.25f, 0.6f, h, 0.6f);
    } else if (has(id, "finish") || has(id, "win")) {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (int k = 0; k < 4; ++k)
            addTone(out, 0.15f * static_cast<float>(k), 1.0f - 0.15f * static_cast<float>(k), notes[k], 0.2f,
                    2.0f);
    } else {
        switch (h % 3) {
            case 0:
                addTone(out, 0.0f, 0.15f, 300.0f + static_cast<float>(h >> 8 & 1023), 0.45f, 18.0f, 0.2f);
                break;
            case 1:
                addNoise(out, 0.1f + static_cast<float>(h >> 8 & 255) / 850.0f, 0.9f, 0.3f, 0.1f, 8.0f, h);
                break;
            default: {
                float root = 200.0f + static_cast<float>(h >> 8 & 511) * 0.8f;
                for (float ratio : {1.0f, 1.25f, 1.5f}) addTone(out, 0.0f, 0.4f, root * ratio, 0.2f, 5.0f);
            }
        }
    }
    // Shapes are tuned by ear; this only keeps a loud one from clipping.
    float peak = 0.0f;
    for (float x : out) peak = std::max(peak, std::abs(x));
    if (peak > 0.9f)
        for (float& x : out) x *= 0.9f / peak;
    return out;
}

Mixer::Samples Mixer::clip(const std::string& id) {
    auto& slot = cache_[id];
    if (!slot) slot = std::make_shared<const std::vector<float>>(synthesize(id));
    return slot;
}

void Mixer::play(const std::string& id, float volume) {
    if (id.empty() || volume <= 0.0f) return;
    Samples s = clip(id);
    std::lock_guard lock(mutex_);
    if (voices_.size() >= maxVoices) {
        // The oldest one-shot makes room; loops keep playing.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    voices_.push_back({std::move(s), 0, volume, false, 0});
}

void Mixer::setLoops(const std::vector<Loop>& loops) {
    std::vector<std::pair<Loop, Samples>> wanted;
    wanted.reserve(loops.size());
    for (const Loop& l : loops)
        if (!l.clip.empty()) wanted.emplace_back(l, clip(l.clip));
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) {
        return v.loop && std::none_of(wanted.begin(), wanted.end(), [&](const auto& w) {
                   return w.first.key == v.key && w.second == v.samples;
               });
    });
    for (auto& entry : wanted) {
        // not a structured binding: clang 14 cannot capture one in the lambda below
        const auto& l = entry.first;
        const auto& samples = entry.second;
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.loop && v.key == l.key; });
        if (it != voices_.end())
            it->volume = l.volume;
        else if (voices_.size() < maxVoices)
            voices_.push_back({samples, 0, l.volume, true, l.key});
    }
}

void Mixer::setVolume(float globalVolume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(globalVolume, 0.0f, 1.0f);
}

std::size_t Mixer::voiceCount() {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::mix(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    const float gain = 0.6f * volume_;
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        if (s.empty()) {
            v.pos = 0;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= s.size()) {
                if (!v.loop) break;
                v.pos = 0;
            }
            float x = s[v.pos++] * v.volume * gain;
            stereo[2 * i] += x;
            stereo[2 * i + 1] += x;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= v.samples->size(); });
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void feedMixer(engine::Runtime& runtime, Mixer& mixer) {
    engine::Audio& audio = runtime.audio();
    // a window in the background keeps quiet, whatever the game is doing
    mixer.setVolume(runtime.platform().windowFocused ? audio.volume * audio.master : 0.0f);
    for (const engine::PlayRequest& r : audio.takeRequests()) mixer.play(r.clip, r.volume);
    std::vector<Mixer::Loop> loops;
    runtime.forEachActive([&](engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            auto* src = dynamic_cast<engine::SoundSource*>(c.get());
            if (!src || !src->loop || !src->enabled() || src->clip.empty()) continue;
            engine::Handle h = src->handle();
            loops.push_back({(std::uint64_t{h.index} << 32) | h.generation, src->clip, src->volume});
        }
        return true;
    });
    mixer.setLoops(loops);
}

// ------------------------------------------------------------------------- the device

// The browser has its own device (web/WebAudio.cpp).
#ifndef __EMSCRIPTEN__
static void fillAudio(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream),
                                   bytes / static_cast<int>(2 * sizeof(float)));
}

static SDL_AudioDeviceID openDevice(Mixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fillAudio;
    want.userdata = &mixer;
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

AudioDevice::AudioDevice(Mixer& mixer) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) ownsSubsystem_ = true;
    }
    if (ownsSubsystem_ || SDL_WasInit(SDL_INIT_AUDIO)) device_ = openDevice(mixer);
    if (device_ == 0) {
        // No sound card: the silent driver keeps the mixer running at the real pace.
        engine::log::warning(std::string("No audio device (") + SDL_GetError() + "), sound is off");
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (ownsSubsystem_) device_ = openDevice(mixer);
    }
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

#endif

}  // namespace present
