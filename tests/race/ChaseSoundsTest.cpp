/*
 * Drives a truck in and out of trigger volumes and counts the clips that its chase component asks
 * the audio to play. Each test builds its scene with its own clip list, then makes passes and
 * reads the play counts.
 */
#include "TrackFixture.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "race/ChaseSounds.h"

namespace race_track_tests {
namespace {

using engine::Vec3;

const Vec3 kInsideChase{0, 0, 100};

class ChaseSoundsTest : public TrackTest {
protected:
    void startWith(std::vector<engine::SoundClip> clips) {
        startScene([&](engine::Scene& s) {
            volume(s, "Chase", kInsideChase);
            volume(s, "Clap", kInsideClap);
            car = &truck(s, "Truck", "Player", kOffTrack);
            car->add<engine::SoundSource>();
            chase = &car->add<race::ChaseSounds>();
            chase->ChaseSoundsEffect = std::move(clips);
            // The fixed seed makes the picks repeatable, so the spread checked over many entries
            // does not vary from run to run.
            chase->seed(7);
        });
    }
    void passThrough(Vec3 at, int times) {
        for (int i = 0; i < times; ++i) {
            driveTo(*car, at);
            // Each pass ends off the track, so the next one enters the volume anew.
            driveTo(*car, kOffTrack);
        }
    }
    int played(const engine::SoundClip& clip) { return runtime.audio().playCount(clip); }

    engine::SceneObject* car = nullptr;
    race::ChaseSounds* chase = nullptr;
};

TEST_F(ChaseSoundsTest, WithOneClipEveryChaseEntryPlaysIt) {
    startWith({"siren"});
    passThrough(kInsideChase, 3);
    EXPECT_EQ(played("siren"), 3);

    driveTo(*car, kInsideChase);
    seconds(1.0f);  // staying inside plays nothing more
    EXPECT_EQ(played("siren"), 4);
}

TEST_F(ChaseSoundsTest, PicksEachEntryOneClipFromTheWholeList) {
    const std::vector<engine::SoundClip> clips = {"siren", "horn", "shout"};
    startWith(clips);
    passThrough(kInsideChase, 60);

    int total = 0;
    for (const auto& clip : clips) {
        // Sixty entries over three clips average twenty each, so more than five is a loose bound.
        EXPECT_GT(played(clip), 5) << clip << " is hardly ever picked";
        total += played(clip);
    }
    // A sum of exactly 60 means one clip for each entry, neither none nor two.
    EXPECT_EQ(total, 60);
}

TEST_F(ChaseSoundsTest, IgnoresVolumesOtherThanChase) {
    startWith({"siren"});
    passThrough(kInsideClap, 2);
    EXPECT_EQ(played("siren"), 0);
}

TEST_F(ChaseSoundsTest, AChaseZoneWithoutClipsStaysSilent) {
    startWith({});
    passThrough(kInsideChase, 2);
    EXPECT_TRUE(runtime.audio().takeRequests().empty());
}

}  // namespace
}  // namespace race_track_tests
