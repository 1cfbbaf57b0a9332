#include "present/Mixer.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "state/Options.h"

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

// ---------------------------------------------------------------- music, composed here

float noteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A piece that loops: every note is written modulo its length, so a tail that runs past
// the end sounds at the start and the loop has no seam.
struct Score {
    std::vector<float> out;
    float beat;  // seconds

    Score(int bars, float bpm)
        : out(samplesFor(static_cast<float>(bars) * 4.0f * 60.0f / bpm)), beat(60.0f / bpm) {}

    // A plucked tone: a few harmonics with a fast attack and a fade of `decay` per second.
    void note(float atBeat, float beats, int midi, float gain, float decay, float bright) {
        float f = noteHz(midi);
        std::size_t s0 = samplesFor(atBeat * beat);
        std::size_t n = samplesFor(beats * beat);
        for (std::size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / sampleRate;
            float env = std::min(1.0f, t / 0.006f) * std::exp(-decay * t) *
                        std::min(1.0f, static_cast<float>(n - i) / (0.01f * sampleRate));
            float w = twoPi * f * t;
            float v = std::sin(w) + bright * 0.5f * std::sin(2.0f * w) + bright * 0.25f * std::sin(3.0f * w);
            out[(s0 + i) % out.size()] += gain * env * v;
        }
    }
    void kick(float atBeat, float gain) {
        std::size_t s0 = samplesFor(atBeat * beat);
        float phase = 0.0f;
        for (std::size_t i = 0; i < samplesFor(0.25f); ++i) {
            float t = static_cast<float>(i) / sampleRate;
            phase += twoPi * (45.0f + 110.0f * std::exp(-t * 30.0f)) / sampleRate;
            out[(s0 + i) % out.size()] += gain * std::exp(-t * 14.0f) * std::sin(phase);
        }
    }
    void hit(float atBeat, float seconds, float gain, float cut, float decay, std::uint32_t seed) {
        std::size_t s0 = samplesFor(atBeat * beat);
        Noise noise{seed};
        float low = 0.0f;
        for (std::size_t i = 0; i < samplesFor(seconds); ++i) {
            float t = static_cast<float>(i) / sampleRate;
            float x = noise.next();
            low += cut * (x - low);
            out[(s0 + i) % out.size()] += gain * std::exp(-t * decay) * (x - low);
        }
    }
    std::vector<float> done() {
        float peak = 0.0f;
        for (float x : out) peak = std::max(peak, std::abs(x));
        if (peak > 0.0f)
            for (float& x : out) x *= 0.8f / peak;
        return std::move(out);
    }
};

// Desert rock in a minor key: a chord each bar, an eighth-note bass, a lead that walks the
// chord's tones, drums. `style` picks the key, the tempo and the lead's figure.
std::vector<float> composeTrack(int style, bool menu) {
    const int roots[][4] = {{0, -4, 3, -2}, {0, 5, -2, 3}, {0, -2, -4, -5}, {0, 3, 5, -2}};
    const int* chords = roots[style % 4];
    int key = 45 + (style * 5) % 7;  // A2 and near
    Score sc(8, menu ? 92.0f : 128.0f + 6.0f * static_cast<float>(style % 3));
    const int minor[] = {0, 3, 7, 10, 12, 15};
    std::uint32_t h = 2654435761u * static_cast<std::uint32_t>(style + 1);
    for (int bar = 0; bar < 8; ++bar) {
        int root = key + chords[bar % 4];
        float b0 = 4.0f * static_cast<float>(bar);
        // bass: eighths, the fifth on the off-beats of the second half
        for (int e = 0; e < 8; ++e) {
            int m = root + ((e % 2 == 1 && e >= 4) ? 7 : 0);
            sc.note(b0 + 0.5f * static_cast<float>(e), 0.5f, m, menu ? 0.22f : 0.3f, 7.0f, 0.6f);
        }
        // pad: the chord held softly through the bar
        for (int iv : {12, 15, 19}) sc.note(b0, 4.0f, root + iv, menu ? 0.09f : 0.05f, 0.5f, 0.1f);
        // lead: a figure of chord tones, changing each bar
        for (int step = 0; step < (menu ? 4 : 8); ++step) {
            h = h * 1664525u + 1013904223u;
            float len = menu ? 1.0f : 0.5f;
            if ((h >> 28) < 3) continue;  // a rest now and then
            int tone = minor[(h >> 8) % 6];
            sc.note(b0 + len * static_cast<float>(step), len, root + 24 + tone, menu ? 0.12f : 0.1f,
                    menu ? 2.5f : 5.0f, 0.4f);
        }
        // drums
        for (int q = 0; q < 4; ++q) {
            float at = b0 + static_cast<float>(q);
            if (q % 2 == 0 || !menu) sc.kick(at, menu ? 0.35f : 0.5f);
            if (q % 2 == 1)
                sc.hit(at, 0.18f, menu ? 0.12f : 0.25f, 0.2f, 18.0f, h + static_cast<std::uint32_t>(q));
            sc.hit(at + 0.5f, 0.05f, 0.06f, 0.6f, 60.0f, h ^ static_cast<std::uint32_t>(bar));
        }
    }
    return sc.done();
}

// The results: a rising fanfare after a place on the podium, a falling phrase after a loss.
std::vector<float> jingle(bool won) {
    std::vector<float> out;
    const int up[] = {60, 64, 67, 72, 76, 79};
    const int down[] = {67, 65, 63, 60};
    if (won) {
        for (int k = 0; k < 6; ++k)
            addTone(out, 0.11f * static_cast<float>(k), 1.6f - 0.11f * static_cast<float>(k), noteHz(up[k]),
                    0.22f, 2.2f, 0.25f);
        for (int m : {72, 76, 79}) addTone(out, 0.7f, 1.4f, noteHz(m), 0.12f, 1.5f, 0.2f);
    } else {
        for (int k = 0; k < 4; ++k)
            addTone(out, 0.25f * static_cast<float>(k), 1.4f - 0.25f * static_cast<float>(k), noteHz(down[k]),
                    0.25f, 2.5f, 0.15f);
    }
    return out;
}

}  // namespace

std::vector<float> synthesize(const std::string& clip) {
    std::string id = clip;
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::uint32_t h = hashOf(id);
    std::vector<float> out;
    if (has(id, "engine")) return engineLoop();
    if (id.rfind("music.", 0) == 0) return composeTrack(static_cast<int>(h % 8), has(id, "menu"));
    if (has(id, "jingle")) return jingle(!has(id, "lose"));
    if (has(id, "countdown")) {
        addTone(out, 0.0f, 0.18f, 660.0f, 0.5f, 8.0f, 0.2f);
    } else if (id == "go" || has(id, "start")) {
        addTone(out, 0.0f, 0.5f, 990.0f, 0.5f, 3.0f, 0.2f);
    } else if (has(id, "click") || has(id, "btn") || has(id, "button")) {
        addTone(out, 0.0f, 0.04f, 1500.0f, 0.5f, 90.0f);
    } else if (has(id, "coin")) {
        addTone(out, 0.0f, 0.08f, 988.0f, 0.35f, 6.0f, 0.3f);
        addTone(out, 0.08f, 0.22f, 1319.0f, 0.35f, 9.0f, 0.3f);
    } else if (has(id, "pickup")) {
        // a whoosh under a quick rising pair
        addNoise(out, 0.5f, 0.8f, 0.05f, 0.5f, 4.0f, h);
        addTone(out, 0.0f, 0.12f, 880.0f, 0.3f, 10.0f, 0.2f);
        addTone(out, 0.08f, 0.3f, 1320.0f, 0.3f, 8.0f, 0.2f);
    } else if (has(id, "impact")) {
        // a thump: a falling low tone with a crack of noise
        addTone(out, 0.0f, 0.35f, 70.0f, 0.9f, 12.0f, 0.4f);
        addNoise(out, 0.12f, 0.9f, 0.5f, 0.1f, 30.0f, h);
    } else if (has(id, "lastlap")) {
        for (int k = 0; k < 3; ++k)
            addTone(out, 0.14f * static_cast<float>(k), 0.3f, 784.0f, 0.35f, 6.0f, 0.3f);
        addTone(out, 0.42f, 0.6f, 1046.5f, 0.4f, 4.0f, 0.3f);
    } else if (has(id, "nitro") || has(id, "nos") || has(id, "boost")) {
        addNoise(out, 0.8f, 1.2f, 0.05f, 0.6f, 2.0f, h);
    } else if (has(id, "crowd") || has(id, "clap") || has(id, "cheer")) {
        // a murmur of many voices with hands clapping through it, out of step with each other
        addNoise(out, 2.0f, 0.6f, 0.08f, 0.06f, 0.6f, h, 0.6f);
        Noise when{h ^ 0x9e3779b9u};
        for (int k = 0; k < 40; ++k) {
            float at = 1.8f * (0.5f + 0.5f * when.next());
            std::size_t s0 = samplesFor(at), n = samplesFor(0.03f);
            Noise hand{h + static_cast<std::uint32_t>(k) * 7919u};
            float y = 0.0f;
            for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
                float x = hand.next();
                y += 0.5f * (x - y);
                out[s0 + i] += 0.35f * (x - y) * std::exp(-static_cast<float>(i) / (0.006f * sampleRate));
            }
        }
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

// Null for a music track still being composed.
Mixer::Samples Mixer::clip(const std::string& id) {
    // music is the composer's to keep or let go
    if (isMusic(id)) return composer_.track(id);
    auto& slot = cache_[id];
    if (!slot) slot = std::make_shared<const Pcm>(toPcm(synthesize(id)));
    return slot;
}

void Mixer::play(const std::string& id, float volume, engine::Bus bus, float pan) {
    if (id.empty() || volume <= 0.0f) return;
    Samples s = clip(id);
    if (!s) return;  // music as a one-shot before its track is ready: too late once it is
    std::lock_guard lock(mutex_);
    if (voices_.size() >= maxVoices) {
        // The oldest one-shot makes room; loops keep playing.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    voices_.push_back({std::move(s), 0, volume, false, 0, bus, std::clamp(pan, -1.0f, 1.0f)});
}

void Mixer::setLoops(const std::vector<Loop>& loops) {
    std::vector<std::pair<Loop, Samples>> wanted;
    wanted.reserve(loops.size());
    for (const Loop& l : loops)
        if (!l.clip.empty())
            if (Samples s = clip(l.clip)) wanted.emplace_back(l, std::move(s));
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
        if (it != voices_.end()) {
            it->volume = l.volume;
            it->bus = l.bus;
        } else if (voices_.size() < maxVoices) {
            voices_.push_back({samples, 0, l.volume, true, l.key, l.bus, 0.0f});
        }
    }
}

void Mixer::setEngines(const std::vector<EngineVoice>& engines) {
    std::lock_guard lock(mutex_);
    std::erase_if(engines_, [&](const Engine& e) {
        return std::none_of(engines.begin(), engines.end(),
                            [&](const EngineVoice& v) { return v.key == e.now.key; });
    });
    for (const EngineVoice& v : engines) {
        auto it = std::find_if(engines_.begin(), engines_.end(),
                               [&](const Engine& e) { return e.now.key == v.key; });
        if (it != engines_.end()) {
            it->target = v;
        } else if (engines_.size() < maxEngines) {
            Engine e;
            e.now = e.target = v;
            e.noise = static_cast<std::uint32_t>(v.key * 2654435761u) | 1u;
            engines_.push_back(e);
        }
    }
}

void Mixer::setVolume(float raceVolume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(raceVolume, 0.0f, 1.0f);
}

void Mixer::setBusVolumes(float effects, float ui, float music) {
    std::lock_guard lock(mutex_);
    buses_[0] = std::clamp(effects, 0.0f, 1.0f);
    buses_[1] = std::clamp(ui, 0.0f, 1.0f);
    buses_[2] = std::clamp(music, 0.0f, 1.0f);
}

std::size_t Mixer::voiceCount() {
    std::lock_guard lock(mutex_);
    return voices_.size() + engines_.size();
}

float Mixer::busGain(engine::Bus bus) const {
    switch (bus) {
        case engine::Bus::Effects:
            return buses_[0] * volume_;
        case engine::Bus::Ui:
            return buses_[1];
        case engine::Bus::Music:
            return 0.55f * buses_[2];
    }
    return 0.0f;
}

namespace {

// A sine by table: the audio thread voices every engine this way, sample by sample.
struct SineTable {
    static constexpr int bits = 11;
    float v[(1 << bits) + 1];
    SineTable() {
        for (int i = 0; i <= (1 << bits); ++i)
            v[i] = std::sin(twoPi * static_cast<float>(i) / static_cast<float>(1 << bits));
    }
    float operator()(std::uint32_t phase) const { return v[phase >> (32 - bits)]; }
};
const SineTable sine;

float lerp(float a, float b, float k) { return a + (b - a) * k; }

}  // namespace

// An engine is a firing frequency that follows the revs: its tone and two overtones, a
// lope at half of it, and combustion noise pulsed by each firing, brighter under load.
// Tyre hiss and the nitro roar are filtered noise on top. The figures glide across the
// buffer so that a new frame's values never click.
void Mixer::mixEngine(Engine& e, float* stereo, int frames, float gain) {
    const EngineVoice from = e.fresh ? e.target : e.now;
    const EngineVoice& to = e.target;
    e.fresh = false;
    const float step = 1.0f / static_cast<float>(std::max(1, frames));
    Noise noise{e.noise};
    for (int i = 0; i < frames; ++i) {
        float k = static_cast<float>(i) * step;
        float rpm = lerp(from.rpm, to.rpm, k);
        float load = lerp(from.load, to.load, k);
        float g = gain * lerp(from.gain, to.gain, k);
        float pan = lerp(from.pan, to.pan, k);
        float hz = (to.idleHz * (1.0f + 4.5f * rpm)) * lerp(from.pitch, to.pitch, k);
        float rough = to.roughness;
        e.phase += static_cast<std::uint32_t>(hz * (4294967296.0f / sampleRate));
        std::uint32_t p = e.phase;
        float firing = sine(p);
        float tone = firing + (0.35f + 0.4f * load) * sine(p * 2u) + (0.15f + 0.35f * load) * sine(p * 3u) +
                     (0.3f + 0.4f * rough) * sine(p >> 1);
        // each firing is a puff of noise: strong at the start of the cycle, gone by its end
        float puff = static_cast<float>(p >> 24) / 256.0f;
        float pulse = (1.0f - puff) * (1.0f - puff);
        float n = noise.next();
        e.rumble += (0.08f + 0.25f * rpm) * (n - e.rumble);
        float body = 0.32f * tone + (0.25f + 0.5f * rough) * (0.4f + load) * pulse * e.rumble * 2.0f;
        float skid = lerp(from.skid, to.skid, k);
        float boost = lerp(from.boost, to.boost, k);
        float extra = 0.0f;
        if (skid > 0.001f || boost > 0.001f) {
            float m = noise.next();
            e.hiss += 0.5f * (m - e.hiss);
            e.hissLow += 0.12f * (e.hiss - e.hissLow);
            e.roar += 0.06f * (m - e.roar);
            extra = skid * 0.7f * (e.hiss - e.hissLow) + boost * 1.4f * e.roar;
        }
        float x = g * (body * (0.45f + 0.55f * load + 0.3f * rpm) + extra);
        stereo[2 * i] += x * (0.5f - 0.4f * pan) * 1.6f;
        stereo[2 * i + 1] += x * (0.5f + 0.4f * pan) * 1.6f;
    }
    e.noise = noise.state;
    e.now = to;
}

void Mixer::mix(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const Pcm& s = *v.samples;
        if (s.empty()) {
            v.pos = 0;
            continue;
        }
        // the samples' 16 bits back to -1..1 within the gain
        const float g = 0.6f * v.volume * busGain(v.bus) / 32767.0f;
        const float left = g * (1.0f - std::max(0.0f, v.pan)), right = g * (1.0f + std::min(0.0f, v.pan));
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= s.size()) {
                if (!v.loop) break;
                v.pos = 0;
            }
            float x = static_cast<float>(s[v.pos++]);
            stereo[2 * i] += x * left;
            stereo[2 * i + 1] += x * right;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= v.samples->size(); });
    const float engineGain = 0.6f * busGain(engine::Bus::Effects);
    for (Engine& e : engines_) mixEngine(e, stereo, frames, engineGain);
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

namespace {

float percent(engine::Runtime& runtime, const char* key) {
    const engine::PreferenceStore& prefs = runtime.prefs();
    return prefs.has(key) ? static_cast<float>(std::clamp(prefs.getInt(key), 0, 100)) / 100.0f : 1.0f;
}

std::uint64_t keyOf(const engine::Component& c) {
    engine::Handle h = c.handle();
    return (std::uint64_t{h.index} << 32) | h.generation;
}

constexpr float speedOfSound = 343.0f;
constexpr float nearDistance = 8.0f;   // closer than this, as loud as it gets
constexpr float farDistance = 220.0f;  // beyond this, not heard

struct Listener {
    engine::Vec3 position{0.0f}, right{1.0f, 0.0f, 0.0f}, velocity{0.0f};
    bool present = false;
};

float distanceGain(float d) { return d >= farDistance ? 0.0f : nearDistance / (nearDistance + d); }

}  // namespace

void feedMixer(engine::Runtime& runtime, Mixer& mixer) {
    engine::Audio& audio = runtime.audio();
    mixer.setVolume(audio.volume);
    // a window in the background keeps quiet, whatever the game is doing
    const float over = runtime.platform().windowFocused ? audio.master : 0.0f;
    mixer.setBusVolumes(over * percent(runtime, state::options::EffectsVolume),
                        over * percent(runtime, state::options::UiVolume),
                        over * percent(runtime, state::options::MusicVolume));

    // The ear is the camera that draws the world (the last one enabled, as the renderer picks).
    Listener ear;
    std::vector<Mixer::Loop> loops;
    std::vector<engine::EngineSound*> engines;
    // from the runtime's lists of each kind, kept between changes of the scene: walking the
    // whole race's tree for them every frame cost more than the mixing
    for (engine::Camera* cam : runtime.findAll<engine::Camera>()) {
        if (!cam->enabled()) continue;
        ear.present = true;
        ear.position = cam->object().position();
        ear.right = cam->object().right();
    }
    for (engine::SoundSource* src : runtime.findAll<engine::SoundSource>())
        if (src->enabled() && src->loop && !src->clip.empty())
            loops.push_back({keyOf(*src), src->clip, src->volume, src->bus});
    for (engine::EngineSound* eng : runtime.findAll<engine::EngineSound>())
        if (eng->enabled()) engines.push_back(eng);
    double now = runtime.time().unscaledTime;
    if (ear.present && mixer.ear.known && now > mixer.ear.time)
        ear.velocity = (ear.position - mixer.ear.position) / static_cast<float>(now - mixer.ear.time);
    mixer.ear = {ear.present, ear.position, now};

    auto place = [&](engine::Vec3 at, float& gain, float& pan) {
        if (!ear.present) return;
        engine::Vec3 to = at - ear.position;
        float d = glm::length(to);
        gain *= distanceGain(d);
        pan = d > 0.01f ? 0.8f * glm::dot(to / d, ear.right) : 0.0f;
    };
    for (const engine::PlayRequest& r : audio.takeRequests()) {
        float gain = r.volume, pan = 0.0f;
        if (r.positioned) place(r.position, gain, pan);
        mixer.play(r.clip, gain, r.bus, pan);
    }
    mixer.setLoops(loops);

    std::vector<EngineVoice> voices;
    for (engine::EngineSound* e : engines) {
        EngineVoice v;
        v.key = keyOf(*e);
        v.rpm = std::clamp(e->rpm, 0.0f, 1.0f);
        v.load = std::clamp(e->load, 0.0f, 1.0f);
        v.skid = std::clamp(e->skid, 0.0f, 1.0f);
        v.boost = e->boost ? 1.0f : 0.0f;
        v.idleHz = e->idleHz;
        v.roughness = e->roughness;
        engine::Vec3 at = e->object().position();
        place(at, v.gain, v.pan);
        if (ear.present) {
            engine::Vec3 to = at - ear.position;
            float d = glm::length(to);
            if (d > 0.01f) {
                engine::Vec3 dir = to / d;
                // positive when the two close in; the shift is kept within an octave
                float closing = glm::dot(ear.velocity, dir) - glm::dot(e->velocity, dir);
                v.pitch = std::clamp((speedOfSound + closing) / speedOfSound, 0.5f, 2.0f);
            }
        }
        if (v.gain > 0.0f) voices.push_back(v);
    }
    // the nearest (loudest) ones, when there are more than the mixer voices
    if (voices.size() > Mixer::maxEngines) {
        std::partial_sort(voices.begin(), voices.begin() + Mixer::maxEngines, voices.end(),
                          [](const EngineVoice& a, const EngineVoice& b) { return a.gain > b.gain; });
        voices.resize(Mixer::maxEngines);
    }
    mixer.setEngines(voices);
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
