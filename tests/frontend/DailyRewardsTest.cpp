/*
 * Checks the daily prize cycle from stored claim to paid coins, through a real menu scene with a
 * clock object, a panel and a tile template. A test first writes the preferences it needs, then
 * calls start(), which loads the menu and lets the clock decide which prize is due; claims go
 * through the panel or straight to the clock, and the results are read back from preferences,
 * labels, tiles and the log. Device time is fixed and moves when live() moves it, so countdowns
 * can be checked to the second. The last tests cover the text form in which claim times are
 * stored.
 */
#include <climits>

#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace {

using namespace std::chrono;
using engine::LogLevel;
using frontend::DailyRewards;
using frontend::DailyRewardsInterface;
using frontend::DailyRewardUI;
using frontend::LocalDateTime;
using frontend::Ticks;

const engine::Vec4 templateColor{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Vec4 availableColor{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Vec4 claimedColor{1.0f, 0.0f, 0.0f, 1.0f};

// A menu with the prize clock (three days: 100, 200, 300 coins) and the daily-reward panel;
// the device clock stands at 2024-05-14 20:00 local time, UTC+02:00.
class DailyTest : public testing_support::RuntimeTest {
protected:
    DailyTest() {
        state::resetStatics();
        now.utc = sys_days(2024y / May / 14) + 18h;
        now.offsetMinutes = 120;
        runtime.platform().setFixedTime(now);
        // The scenes are only registered here. Loading waits for start(), so that a test can store
        // a claim or a balance before the clock first reads it.
        menu = addScene("Menu", [](engine::Scene& s) { build(s); });
        empty = addScene("Level1", [](engine::Scene&) {});
    }

    static void build(engine::Scene& s) {
        s.create("PrizeClock").add<DailyRewards>().rewards = {100, 200, 300};

        auto& panel = s.create("DailyRewardsPanel");
        auto& ui = panel.add<DailyRewardsInterface>();
        ui.completepanel = &s.create("completepanel", &panel);
        auto& rewardPanel = s.create("panelReward", &panel);
        ui.txtReward = &s.create("txtReward", &rewardPanel).add<engine::TextLabel>();
        // Hidden from the start, so a visible panelReward later on can only be the result of a
        // claim.
        rewardPanel.setActive(false);
        auto& claim = s.create("btnClaim", &panel).add<engine::Button>();
        // The button is wired to the same handler that some tests call directly, so click() and
        // OnClaimClick() take the same path.
        claim.onClick.bind(ui, &DailyRewardsInterface::OnClaimClick);
        ui.btnClaim = &claim;
        ui.panelReward = &rewardPanel;
        ui.txtTimeDue = &s.create("txtTimeDue", &panel).add<engine::TextLabel>();
        ui.dailyRewardsGroup = &s.create("dailyRewardsGroup", &panel);

        auto& tileTemplate = s.create("dailyRewardTemplate");
        tileTemplate.markTemplate();
        auto& tile = tileTemplate.add<DailyRewardUI>();
        tile.txtDay = &s.create("txtDay", &tileTemplate).add<engine::TextLabel>();
        tile.txtReward = &s.create("txtReward", &tileTemplate).add<engine::TextLabel>();
        auto& background = s.create("imgBackground", &tileTemplate).add<engine::Image>();
        // A tile that is neither claimed nor available keeps this colour, which differs from both
        // state colours so that the three cases can be told apart.
        background.color = templateColor;
        tile.imgBackground = &background;
        tile.availableColor = availableColor;
        tile.claimedColor = claimedColor;
        ui.dailyRewardTemplate = &tileTemplate;
    }

    // The last claim as a previous run of the app left it.
    void storeClaim(int day, double hoursAgo) {
        // Call this before start(). With 30 hours, 18:00 UTC on 14 May becomes 12:00 UTC on 13
        // May, stored as 14:00 with offset +02:00. A negative number of hours puts the claim in
        // the future, as if the device clock had since been set back.
        LocalDateTime at{
            floor<Ticks>(now.utc) - duration_cast<Ticks>(duration<double, std::ratio<3600>>(hoursAgo)), 120};
        runtime.prefs().setInt(state::keys::LastReward, day);
        runtime.prefs().setString(state::keys::LastRewardTime, frontend::formatRoundTrip(at));
    }
    void start() {
        load(menu);
        frames(1);
    }
    // Frames of `dt` while the device's clock runs on by `deviceStep` each.
    void live(int n, float dt, duration<double> deviceStep) {
        for (int i = 0; i < n; ++i) {
            // The device clock moves before the frame runs, so the frame already sees the new
            // time.
            now.utc += duration_cast<system_clock::duration>(deviceStep);
            runtime.platform().setFixedTime(now);
            runtime.frame(dt);
        }
    }
    // Seconds of play, the device's clock keeping pace with the frames.
    void live(float s, float dt = testing_support::kFrame) {
        // Adding a half rounds to the nearest frame count: 2.5 seconds at 0.05 is 50 frames, even
        // if the division comes out a little under 50.
        live(static_cast<int>(s / dt + 0.5f), dt, duration<double>(dt));
    }
    // Asking for the clock creates one if the scenes have none, so tests of the menu's own clock
    // call start() first.
    DailyRewards& clock() { return DailyRewards::instance(runtime); }
    DailyRewardsInterface& panel() { return *runtime.findFirst<DailyRewardsInterface>(); }
    std::vector<DailyRewardUI*> tiles() {
        std::vector<DailyRewardUI*> out;
        for (const auto& child : panel().dailyRewardsGroup->children())
            if (!child->destroyed()) out.push_back(child->get<DailyRewardUI>());
        return out;
    }
    bool shown(const char* name) { return runtime.findByName(name)->activeSelf(); }
    std::string countdown() { return panel().txtTimeDue->text; }
    int coins() { return runtime.prefs().getInt(state::keys::Coins); }

    engine::LocalTime now;
    int menu = 0;
    int empty = 0;
};

// One stored claim and what the clock must make of it. `due` is 0 when nothing can be claimed yet;
// `lastReward` is the value after the check, so it falls to 0 where the cycle starts again; an
// empty `log` means that no message is checked.
struct CycleCase {
    const char* name;
    int lastDay;
    double hoursAgo;
    int due;
    int lastReward;
    const char* log;
};

class DailyCycle : public DailyTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(DailyCycle, DecidesWhichPrizeIsDue) {
    const CycleCase& c = GetParam();
    storeClaim(c.lastDay, c.hoursAgo);
    start();
    EXPECT_EQ(clock().availableReward, c.due);
    EXPECT_EQ(clock().lastReward, c.lastReward);
    if (*c.log) {
        EXPECT_EQ(logs.count(LogLevel::Info, c.log), 1) << c.log;
    }

    bool due = c.due != 0;
    // The button and completepanel are shown while a prize is due, the countdown while none is;
    // the two sides must never be visible together.
    EXPECT_EQ(shown("btnClaim"), due);
    EXPECT_EQ(shown("completepanel"), due);
    EXPECT_EQ(shown("txtTimeDue"), !due);
    auto t = tiles();
    ASSERT_EQ(t.size(), 3u);
    for (int d = 1; d <= 3; ++d) {
        // Days up to the last claimed one count as claimed. After a reset lastReward is 0, and in
        // one case it is -3, so no tile is marked.
        EXPECT_EQ(t[d - 1]->isClaimed, d <= c.lastReward) << "day " << d;
        EXPECT_EQ(t[d - 1]->isAvailable, d == c.due) << "day " << d;
    }
}

// The limits are 24 and 48 hours. Below 24 nothing is due, from 24 up to but not including 48 the
// next day is due, and from 48 on the cycle restarts at day 1; it also restarts after the last
// day. Logged hours drop the fraction, so 23.99 reads as 23. A claim 30 hours in the future is
// treated like one 30 hours in the past, and one 10 hours ahead is still too recent.
INSTANTIATE_TEST_SUITE_P(
    DailyRewards, DailyCycle,
    ::testing::Values(CycleCase{"JustClaimed", 1, 0.0, 0, 1, "Last claim was 0 hours ago."},
                      CycleCase{"AlmostADay", 1, 23.99, 0, 1, "Last claim was 23 hours ago."},
                      CycleCase{"OneDay", 1, 24.0, 2, 1, "Player can claim prize 2"},
                      CycleCase{"ThirtyHoursAfterDayTwo", 2, 30.0, 3, 2, "Last claim was 30 hours ago."},
                      CycleCase{"AlmostTwoDays", 2, 47.99, 3, 2, "Player can claim prize 3"},
                      CycleCase{"TwoDays", 2, 48.0, 1, 0, "Prize reset "},
                      CycleCase{"FiftyHours", 2, 50.0, 1, 0, "Prize reset "},
                      CycleCase{"AfterTheLastDay", 3, 30.0, 1, 0, ""},
                      CycleCase{"ClockSetBackThirtyHours", 1, -30.0, 2, 1, "Last claim was -30 hours ago."},
                      CycleCase{"ClockSetBackTenHours", 1, -10.0, 0, 1, ""},
                      // The prize list was shortened since day 5 was claimed: a new cycle.
                      CycleCase{"PastAShortenedList", 5, 30.0, 1, 0, ""},
                      // Below day 1, which no claim writes: a new cycle too, not two days of nothing.
                      CycleCase{"NoDayWithAClaimTime", 0, 30.0, 1, 0, ""},
                      CycleCase{"ANegativeDay", -3, 30.0, 1, 0, ""},
                      CycleCase{"ANegativeDayClaimedToday", -3, 5.0, 0, -3, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DailyTest, AFirstClaimPaysTheFirstPrizeAndStartsTheCountdown) {
    runtime.prefs().setInt(state::keys::Coins, 1000);
    start();
    EXPECT_EQ(clock().availableReward, 1);
    EXPECT_TRUE(shown("btnClaim"));
    EXPECT_FALSE(shown("txtTimeDue"));

    panel().btnClaim->click();
    EXPECT_EQ(coins(), 1100);
    EXPECT_TRUE(shown("panelReward"));
    EXPECT_EQ(panel().txtReward->text, "You got 100 coins!");
    EXPECT_EQ(runtime.prefs().getInt(state::keys::LastReward), 1);
    // 18:00 UTC plus the offset of 120 minutes is 20:00 local time, written with seven decimals
    // and the offset.
    EXPECT_EQ(runtime.prefs().getString(state::keys::LastRewardTime), "2024-05-14T20:00:00.0000000+02:00");
    EXPECT_EQ(logs.count(LogLevel::Info, "Reward [100] Claimed!"), 1);
    EXPECT_EQ(clock().availableReward, 0);
    EXPECT_FALSE(shown("btnClaim"));
    EXPECT_FALSE(shown("completepanel"));
    EXPECT_TRUE(shown("txtTimeDue"));
    EXPECT_TRUE(tiles()[0]->isClaimed);

    frames(1);
    // No device time has passed, so exactly 24 hours remain, and the hours part of a full day
    // shows as 00. After 0.5 seconds 23:59:59.5 remains and shows as 23:59:59; after 1.1 seconds
    // 23:59:58.9 shows as 23:59:58.
    EXPECT_EQ(countdown(), "Return in 00:00:00 to claim your reward");
    live(0.5f);
    EXPECT_EQ(countdown(), "Return in 23:59:59 to claim your reward");
    live(0.6f);
    EXPECT_EQ(countdown(), "Return in 23:59:58 to claim your reward");

    panel().OnCloseRewardsClick();
    EXPECT_FALSE(shown("panelReward"));
}

TEST_F(DailyTest, TheCountdownRunningOutBringsUpTheNextDay) {
    start();
    panel().OnClaimClick();
    // Moves the prize clock's own time rather than the device's, leaving 2 seconds. The 2.5
    // seconds played next carry it past zero, and day 2 must come up without a reload.
    clock().timer.utc += 24h - 2s;
    frames(1);
    EXPECT_EQ(countdown(), "Return in 00:00:02 to claim your reward");
    live(2.5f, 0.05f);
    EXPECT_EQ(clock().availableReward, 2);
    EXPECT_TRUE(shown("btnClaim"));
    EXPECT_FALSE(shown("txtTimeDue"));
    panel().btnClaim->click();
    EXPECT_EQ(coins(), 100 + 200);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::LastReward), 2);
}

TEST_F(DailyTest, TheTestingButtonsMoveTheClockAndReset) {
    start();
    panel().OnClaimClick();
    panel().OnAdvanceHourClick();
    EXPECT_EQ(clock().availableReward, 0);
    // One hour plus one day makes 25 hours since the claim, inside the window from 24 to 48 hours
    // in which day 2 is due.
    panel().OnAdvanceDayClick();
    EXPECT_EQ(clock().availableReward, 2);
    panel().OnResetClick();
    // Both keys have to go: the day and its time together decide what is due, and without them the
    // cycle begins at day 1.
    EXPECT_FALSE(runtime.prefs().has(state::keys::LastReward));
    EXPECT_FALSE(runtime.prefs().has(state::keys::LastRewardTime));
    EXPECT_EQ(clock().availableReward, 1);
    EXPECT_EQ(clock().lastReward, 0);
    EXPECT_TRUE(shown("btnClaim"));
}

TEST_F(DailyTest, TilesShowTheirDayPrizeAndState) {
    storeClaim(1, 30.0);
    start();
    auto t = tiles();
    ASSERT_EQ(t.size(), 3u);
    const char* days[] = {"Day 1", "Day 2", "Day 3"};
    const char* prizes[] = {"100", "200", "300"};
    // Day 1 was claimed 30 hours ago, so day 2 is available and day 3 is neither, which leaves it
    // the template's colour.
    const engine::Vec4 colours[] = {claimedColor, availableColor, templateColor};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i]->txtDay->text, days[i]);
        EXPECT_EQ(t[i]->txtReward->text, prizes[i]);
        EXPECT_EQ(t[i]->imgBackground->color, colours[i]) << days[i];
        EXPECT_EQ(t[i]->object().local.scale, engine::Vec3(1.0f, 1.0f, 0.0f));
        EXPECT_EQ(t[i]->object().parent(), panel().dailyRewardsGroup.get());
    }
    // Rebuilt, not added to, on every change.
    panel().OnClaimClick();
    // children() is counted here without skipping destroyed tiles, so a frame has to pass for the
    // old ones to leave the group.
    frames(1);
    EXPECT_EQ(panel().dailyRewardsGroup->children().size(), 3u);
    EXPECT_EQ(tiles()[1]->imgBackground->color, claimedColor);
}

TEST_F(DailyTest, ClaimingADayThatIsNotDueChangesNothingButTheLog) {
    storeClaim(1, 30.0);
    std::string stamp = runtime.prefs().getString(state::keys::LastRewardTime);
    start();
    ASSERT_EQ(clock().availableReward, 2);

    // Day 2 is due. Day 3 is refused as too early and day 1 as already claimed, each with its own
    // message; neither may touch the coins, the stored day or the stored time.
    clock().ClaimPrize(3);
    EXPECT_EQ(logs.count(LogLevel::Info, "Cannot Claim this reward! Can only claim reward #2"), 1);
    clock().ClaimPrize(1);
    EXPECT_EQ(logs.count(LogLevel::Info, "Reward already claimed. Try again tomorrow"), 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(shown("panelReward"));
    EXPECT_EQ(runtime.prefs().getInt(state::keys::LastReward), 1);
    EXPECT_EQ(runtime.prefs().getString(state::keys::LastRewardTime), stamp);
    EXPECT_EQ(clock().availableReward, 2);
}

TEST_F(DailyTest, NothingDueMeansDayZeroCannotBeClaimed) {
    storeClaim(2, 3.0);
    std::string stamp = runtime.prefs().getString(state::keys::LastRewardTime);
    start();
    ASSERT_EQ(clock().availableReward, 0);
    // With nothing due availableReward is 0, so comparing the requested day with it would accept
    // day 0. Such a claim would overwrite the stored day and time and restart the wait.
    clock().ClaimPrize(0);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::LastReward), 2);
    EXPECT_EQ(runtime.prefs().getString(state::keys::LastRewardTime), stamp);
    EXPECT_EQ(coins(), 0);
}

TEST_F(DailyTest, AnUnreadableClaimTimeStartsTheCycleAgain) {
    runtime.prefs().setInt(state::keys::LastReward, 2);
    // A date in another layout than the stored form. The clock must treat it as no claim at all,
    // and the error must quote the text so that it can be found in the log.
    runtime.prefs().setString(state::keys::LastRewardTime, "14/05/2024 20:00:00");
    start();
    EXPECT_EQ(clock().availableReward, 1);
    EXPECT_EQ(clock().lastReward, 0);
    ASSERT_EQ(logs.lines().size() > 0, true);
    bool named = false;
    for (const auto& l : logs.lines())
        if (l.level == LogLevel::Error && l.text.find("\"14/05/2024 20:00:00\"") != std::string::npos)
            named = true;
    EXPECT_TRUE(named);
    EXPECT_FALSE(tiles()[1]->isClaimed);

    panel().OnClaimClick();
    EXPECT_EQ(coins(), 100);
    // The next claim replaces the bad text with a readable time, so the trouble does not return on
    // the following start.
    EXPECT_TRUE(frontend::parseRoundTrip(runtime.prefs().getString(state::keys::LastRewardTime)));
    EXPECT_EQ(clock().availableReward, 0);
}

TEST_F(DailyTest, ABalanceAtTheTopDoesNotWrap) {
    // Only 50 of the 100 coins fit below INT_MAX. Plain int addition would overflow, so the
    // balance has to stop at the top.
    runtime.prefs().setInt(state::keys::Coins, INT_MAX - 50);
    start();
    panel().OnClaimClick();
    EXPECT_EQ(coins(), INT_MAX);
}

// The countdown once ran on frame time and dropped what a frame carried past each second:
// at 60 frames a second it lost one second in sixty.
TEST_F(DailyTest, TheCountdownKeepsToTheDevicesClock) {
    struct Case {
        const char* what;
        int frames;
        float dt;
        double deviceStep;  // seconds the device's clock moves per frame
        float timeScale;
        const char* countdown;
    };
    // The first three cases each add up to 600 seconds, for example 36000 frames at 60 a second,
    // so 24 hours less 10 minutes remain. The paused case shows that the time scale has no say,
    // and the last one that a single frame can take in a two-hour jump.
    const Case cases[] = {
        {"ten minutes at 60 frames a second", 36000, 1.0f / 60.0f, 1.0 / 60.0, 1.0f, "23:50:00"},
        {"ten minutes at an uneven 59 frames a second", 35400, 1.0f / 59.0f, 1.0 / 59.0, 1.0f, "23:50:00"},
        {"ten minutes paused", 6000, 0.1f, 0.1, 0.0f, "23:50:00"},
        {"two hours in the background, one frame", 1, 0.1f, 7200.0, 1.0f, "22:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a claim time a prize is due again, so each case can make a fresh claim and start
        // a full countdown.
        runtime.prefs().deleteKey(state::keys::LastRewardTime);
        start();
        panel().OnClaimClick();
        runtime.time().timeScale = c.timeScale;
        live(c.frames, c.dt, duration<double>(c.deviceStep));
        // Back to normal speed before the next case loads the menu again.
        runtime.time().timeScale = 1.0f;
        EXPECT_EQ(countdown(), std::string("Return in ") + c.countdown + " to claim your reward");
        // Equality to the tick shows that no drift builds up over thousands of frames.
        EXPECT_EQ(clock().timer.utc, floor<Ticks>(now.utc));
    }
}

TEST_F(DailyTest, OneClockLivesForTheRunAndTheDuplicateGoes) {
    start();
    DailyRewards* first = &clock();
    // The five hours mark this clock: a new one would start from plain device time, so finding
    // them later proves that the first survived both loads.
    first->timer.utc += 5h;
    load(empty);
    // Loading the menu again builds a second DailyRewards, which has to give way to the first. The
    // two frames that follow let its removal take effect before the count.
    load(menu);
    frames(2);
    auto all = runtime.findAll<DailyRewards>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(&clock(), first);
    EXPECT_EQ(first->timer.utc, floor<Ticks>(now.utc) + 5h);
    EXPECT_EQ(&first->object().scene(), &runtime.persistentScene());
    // The new panel listens to the surviving clock; the old one stopped listening.
    EXPECT_EQ(first->onClaimPrize.size(), 1u);
}

TEST_F(DailyTest, WithoutAClockInTheScenesAHiddenOneIsMade) {
    load(empty);
    DailyRewards& made = clock();
    EXPECT_EQ(made.object().name, "DailyRewards");
    EXPECT_EQ(&made.object().scene(), &runtime.persistentScene());
    EXPECT_EQ(&clock(), &made);
    // There is no panel in this scene, so the test asks for the check itself. Day 1 comes up even
    // though the prize list is empty.
    made.CheckRewards();
    EXPECT_EQ(made.availableReward, 1);
    // Its prize list is empty: a claim pays nothing and says why.
    made.ClaimPrize(1);
    EXPECT_EQ(logs.count(LogLevel::Error, "No prize is set for day 1; it pays 0 coins"), 1);
    EXPECT_EQ(made.prizeOf(1), 0);
}

struct TimeCase {
    const char* text;
    sys_time<Ticks> utc;
    int offset;
};

TEST(RoundTripTime, FormatsAndReadsBackLocalTimeWithItsOffset) {
    // The instant is 01:02:03.1234567 UTC, and a tick is the seventh decimal of a second. The text
    // shows UTC plus the offset: +05:30 gives 06:32:03, while -08:00 goes back to 17:02:03 on the
    // day before. The last two cases are the first and last instants of the four-digit years from
    // 0001 to 9999.
    const auto base = sys_days(2024y / March / 10) + 1h + 2min + 3s + Ticks(1234567);
    const TimeCase cases[] = {
        {"2024-03-10T06:32:03.1234567+05:30", base, 330},
        {"2024-03-09T17:02:03.1234567-08:00", base, -480},
        {"2024-03-10T01:02:03.1234567+00:00", base, 0},
        {"2024-03-09T21:47:03.1234567-03:15", base, -195},
        {"0001-01-01T00:00:00.0000000+00:00", LocalDateTime::min().utc, 0},
        {"9999-12-31T23:59:59.9999999+00:00", sys_days(9999y / December / 31) + 24h - Ticks(1), 0},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(frontend::formatRoundTrip({c.utc, c.offset}), c.text);
        auto back = frontend::parseRoundTrip(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->utc, c.utc) << c.text;
        EXPECT_EQ(back->offsetMinutes, c.offset) << c.text;
    }
    // A trailing Z is accepted when reading, although the formatter writes a zero offset as
    // +00:00.
    auto utc = frontend::parseRoundTrip("2024-03-10T01:02:03.1234567Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->utc, base);
}

// Most texts here are one step away from a valid one: a missing or short fraction, a space for the
// T, a month, day, hour or minute out of range, an offset of 15 hours, a missing sign or colon,
// year 0, a trailing space. The parser must return nothing rather than a nearby date.
TEST(RoundTripTime, RefusesEverythingElse) {
    for (const char* text : {"", "yesterday", "2024-03-10T06:32:03+05:30", "2024-03-10T06:32:03.123456+05:30",
                             "2024-03-10 06:32:03.1234567+05:30", "2024-13-10T06:32:03.1234567+05:30",
                             "2024-02-30T06:32:03.1234567+05:30", "2024-03-10T24:00:00.0000000+05:30",
                             "2024-03-10T06:60:03.1234567+05:30", "2024-03-10T06:32:03.1234567+15:00",
                             "2024-03-10T06:32:03.1234567+05:60", "2024-03-10T06:32:03.1234567 05:30",
                             "0000-03-10T06:32:03.1234567+05:30", "2024-03-10T06:32:03.12345x7+05:30",
                             "2024-03-10T06:32:03.1234567+0530", "2024-03-10T06:32:03.1234567+05:30 "})
        EXPECT_FALSE(frontend::parseRoundTrip(text)) << '"' << text << '"';
}

}  // namespace
