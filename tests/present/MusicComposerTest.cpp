#include <gtest/gtest.h>

#include "present/MusicComposer.h"

namespace {

// Asks until the track is composed.
present::MusicComposer::Track composed(present::MusicComposer& c, const std::string& clip) {
    c.track(clip);
    c.finish();
    return c.track(clip);
}

// Each track is megabytes of samples: a session keeps only the one asked for last (the
// scene's), and one asked for again is composed again, the same music.
TEST(MusicComposer, KeepsTheTrackAskedForLastAndComposesAnEarlierOneAgain) {
    present::MusicComposer c;
    auto menu = composed(c, "music.menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(c.track("music.menu"), menu) << "asked for again while kept: the same samples";
    auto race = composed(c, "music.race1");
    ASSERT_TRUE(race);
    EXPECT_EQ(c.kept(), 1u);
    EXPECT_EQ(c.track("music.menu"), nullptr) << "the race's track replaced it";
    EXPECT_EQ(c.track("music.race1"), nullptr) << "and the menu's replaced the race's";
    c.finish();
    auto again = c.track("music.race1");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *race);
    EXPECT_EQ(c.kept(), 1u);
    // a voice keeps its samples after the composer let them go
    EXPECT_EQ(menu->size(), composed(c, "music.menu")->size());
}

// Kept as 16 bits: full scale at the ends, and a sample past them held there instead of
// wrapping round to the other side (a loud click).
TEST(MusicComposer, KeepsSamplesAsSixteenBitsClampedToFullScale) {
    const std::vector<float> in = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1e-5f, 2.0f, -3.0f};
    const present::Pcm expected = {0, 32767, -32767, 16384, -8192, 0, 32767, -32767};
    EXPECT_EQ(present::toPcm(in), expected);
}

}  // namespace
