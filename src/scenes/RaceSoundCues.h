#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SoundSource;
}

namespace scenes {

// The race's sounds that follow its controller: a beep as each number of the countdown
// shows and a higher tone at GO, the race music, and once the player's result is in, the
// results jingle in place of the music (after a win's coin count has ended, when the race
// falls silent; at once after a loss, when nothing is counted).
class RaceSoundCues : public engine::ComponentOf<RaceSoundCues> {
public:
    static void describe(engine::Describe<RaceSoundCues>& d);

    engine::Ref<engine::SoundSource> music;  // the race music loop, stopped for the jingle

    void onStart() override;
    void onUpdate() override;

    bool jingled() const { return jingled_; }

private:
    float last_ = -1.0f;  // the countdown's clock at the last frame
    bool jingled_ = false;
};

}  // namespace scenes
