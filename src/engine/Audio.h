#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// Sound clips are ids; the window's mixer synthesises a sound for each id.
using SoundClip = std::string;

struct PlayRequest {
    SoundClip clip;
    float volume = 1.0f;
};

// What the game asked to hear. The mixer drains `requests` each frame; counts stay for
// tests and diagnostics.
class Audio {
public:
    float volume = 1.0f;  // global volume: 0 mutes everything
    float master = 1.0f;  // the player's own setting, over whatever the game sets `volume` to

    void play(const SoundClip& clip, float vol);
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

    void playOneShot(const SoundClip& c);
};

}  // namespace engine
