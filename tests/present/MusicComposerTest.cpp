#include <gtest/gtest.h>

#include "present/MusicComposer.h"

namespace {

// Asks until the track is composed.
present::MusicComposer::Track composed(present::MusicComposer& c, const std::string& clip) {
    c.track(clip);
    c.finish();
    return c.track(clip);
}

// A session that races level after level keeps the menu's track and the race's, not every
// race's: each is megabytes of samples.
TEST(MusicComposer, KeepsTheTwoTracksAskedForLastAndComposesAnOlderOneAgain) {
    present::MusicComposer c;
    auto menu = composed(c, "music.menu");
    ASSERT_TRUE(menu);
    auto first = composed(c, "music.race1");
    ASSERT_TRUE(first);
    ASSERT_TRUE(composed(c, "music.menu"));
    ASSERT_TRUE(composed(c, "music.race2"));
    EXPECT_EQ(c.kept(), 2u);
    // the menu's was asked for after the first race's, so that one went
    EXPECT_EQ(c.track("music.menu"), menu);
    EXPECT_EQ(c.track("music.race1"), nullptr);
    c.finish();
    auto again = c.track("music.race1");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first) << "composed again, the same music";
    EXPECT_EQ(c.kept(), 2u);
}

// Kept as 16 bits: full scale at the ends, and a sample past them held there instead of
// wrapping round to the other side (a loud click).
TEST(MusicComposer, KeepsSamplesAsSixteenBitsClampedToFullScale) {
    const std::vector<float> in = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1e-5f, 2.0f, -3.0f};
    const present::Pcm expected = {0, 32767, -32767, 16384, -8192, 0, 32767, -32767};
    EXPECT_EQ(present::toPcm(in), expected);
}

}  // namespace
