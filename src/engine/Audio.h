#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Sound clips are ids; the window's mixer synthesises a sound for each id.
using SoundClip = std::string;

// Each bus has its own volume in the store. The race's mute (`Audio::volume`) acts on the
// effects bus only, so the music and the buttons go on around it.
enum class Bus { Effects, Ui, Music };

struct PlayRequest {
    SoundClip clip;
    float volume = 1.0f;
    Bus bus = Bus::Effects;
    // Heard from this point in the world (quieter with distance), or everywhere when unset.
    bool positioned = false;
    Vec3 position{0.0f};
};

// What the game asked to hear. The mixer drains `requests` each frame; counts stay for
// tests and diagnostics.
class Audio {
public:
    float volume = 1.0f;  // the race's volume: 0 mutes the effects bus
    float master = 1.0f;  // the player's own setting, over every bus

    void play(const SoundClip& clip, float vol, Bus bus = Bus::Effects);
    void playAt(const SoundClip& clip, float vol, Vec3 position);
    int playCount(const SoundClip& clip) const;
    std::vector<PlayRequest> takeRequests();

private:
    std::vector<PlayRequest> requests_;
    std::map<SoundClip, int> counts_;
};

// Plays one-shot clips; with `loop` set it plays `clip` for as long as it is active and
// enabled.
class SoundSource : public ComponentOf<SoundSource> {
public:
    static void describe(Describe<SoundSource>& d);
    SoundClip clip;
    bool loop = false;
    float volume = 1.0f;
    Bus bus = Bus::Effects;

    void playOneShot(const SoundClip& c);
};

// A running engine as the mixer voices it, heard from where its object is. Whoever drives
// the object fills these each frame; they describe the sound, never the driving.
class EngineSound : public ComponentOf<EngineSound> {
public:
    static void describe(Describe<EngineSound>& d);
    float rpm = 0.0f;   // 0 idle .. 1 the limiter
    float load = 0.0f;  // 0 coasting .. 1 full throttle
    float skid = 0.0f;  // tyres sliding, 0..1
    bool boost = false;
    Vec3 velocity{0.0f};  // m/s, for the Doppler shift
    // The engine's character: idle firing frequency in Hz and how rough it sounds (0..1).
    float idleHz = 30.0f;
    float roughness = 0.3f;
};

}  // namespace engine
