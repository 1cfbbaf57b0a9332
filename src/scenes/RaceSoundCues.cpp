#include "scenes/RaceSoundCues.h"

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "state/Tags.h"

namespace scenes {

void RaceSoundCues::describe(engine::Describe<RaceSoundCues>& d) {
    d.name("RaceSoundCues");
    d.link("music", &RaceSoundCues::music);
    d.value("jingled", &RaceSoundCues::jingled);
}

void RaceSoundCues::onStart() {
    last_ = -1.0f;
    jingled_ = false;
}

void RaceSoundCues::onUpdate() {
    engine::Audio& audio = runtime().audio();
    const float t = state::GamePlay::countStart;
    // the numbers 3, 2, 1 show from these moments of the countdown, GO at its end
    for (float mark : {2.0f, 3.0f, 4.0f})
        if (last_ < mark && t >= mark) audio.play("countdown", 1.0f);
    if (last_ < race::GamePlay::countdownSeconds && t >= race::GamePlay::countdownSeconds)
        audio.play("go", 1.0f);
    last_ = t;

    if (jingled_ || !state::GamePlay::RaceFinished) return;
    auto* game = runtime().findFirst<race::GamePlay>();
    if (!game || game->pausecheck) return;
    engine::SceneObject* player = runtime().findWithTag(state::tags::player);
    auto* car = player ? player->get<race::CarHandler>() : nullptr;
    const int row = car ? car->finishRow : -1;
    if (row < 0) return;  // not on the board yet
    const bool won = row < 3;
    // a win's count-up ends in the race's mute; the jingle comes with it
    if (won && audio.volume > 0.0f) return;
    jingled_ = true;
    if (music) music->setEnabled(false);
    audio.play(won ? "jingle-win" : "jingle-lose", 1.0f, engine::Bus::Music);
}

}  // namespace scenes
