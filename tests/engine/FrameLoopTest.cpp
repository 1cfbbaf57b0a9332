/*
 * Pins down what one runtime frame does: the order of its phases, the effect of changes made in
 * the middle of a phase, the way real time is clamped, scaled and cut into fixed steps, and the
 * handling of work posted to the main thread. The tests build scenes of Probes, step the runtime
 * and read counters, the clock or the journal. Hooks, routines, posted work and drawing can all
 * write to that one journal, so its order is the order they ran in.
 */
#include <atomic>
#include <cmath>
#include <thread>

#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Probe;

namespace {

class FrameLoop : public EngineTest {};

// Notes "routine" at once and then once per frame, steps times in all. With 2 steps, started in
// onCreate, the first note falls in the load and the second in the frame under test.
engine::Routine noteEachFrame(Journal* journal, int steps) {
    for (int i = 0; i < steps; ++i) {
        journal->push_back("routine");
        co_await engine::nextFrame();
    }
}

TEST_F(FrameLoop, RunsItsPhasesInOrder) {
    int next = addScene("Next", [&](engine::Scene& s) { probe(object(s, "Next")); });
    int menu = addScene("Menu", [&](engine::Scene& s) {
        Probe& p = probe(object(s, "P"));
        p.whenCreated = [&](Probe& self) {
            // Less than the 0.025 s of game time the frame brings, so the call falls due within
            // that one frame.
            self.callAfter("ping", 0.01f);
            self.startRoutine(noteEachFrame(&journal, 2));
        };
        p.whenStarted = [&](Probe& self) {
            auto& t = self.runtime().time();
            journal.push_back(self.runtime().input().wentDown("A") ? "input seen" : "input missing");
            journal.push_back(t.unscaledDelta == 0.05f && t.delta == 0.025f ? "time set" : "time stale");
        };
        p.whenUpdated = [&](Probe& self) {
            // Both requests are made in onUpdate but take effect only after drawing. P's ping,
            // routine and afterUpdate still run, then Doomed goes, then the old scene with P, and
            // only then is Next created.
            self.runtime().destroy(*self.runtime().findByName("Doomed"));
            self.runtime().loadScene(next);
        };
        // Has no journal, so its other hooks leave no entries in the expected list; the function
        // below writes only its end.
        Probe& doomed = object(s, "Doomed").add<Probe>();
        doomed.whenDestroyed = [&](Probe&) { journal.push_back("Doomed.destroy"); };
    });
    load(menu);
    // Drops what the load wrote, so that the list below covers a single frame.
    journal.clear();
    runtime.draw = [&](engine::Runtime&) { journal.push_back("draw"); };
    runtime.mainThread().post([&] { journal.push_back("main"); });
    runtime.input().keyDown("A");
    runtime.time().timeScale = 0.5f;
    // 0.05 s at half speed is 0.025 s of game time: one fixed step, the rest carries over.
    runtime.frame(0.05f);
    EXPECT_EQ((Journal{"main", "P.start", "input seen", "time set", "P.fixed", "P.update", "P.ping",
                       "routine", "P.afterUpdate", "draw", "Doomed.destroy", "P.destroy", "Next.create"}),
              journal);
}

// A hook that switches other components on or off, or destroys them, changes what runs
// in the rest of the same phase.
TEST_F(FrameLoop, LaterComponentsSeeChangesMadeEarlierInTheSamePhase) {
    Probe *off = nullptr, *on = nullptr, *hidden = nullptr, *doomed = nullptr, *copied = nullptr;
    engine::SceneObject* tmpl = nullptr;
    int scene = addScene("S", [&](engine::Scene& s) {
        // Created first, so its update comes before the others' and its changes hit them in the
        // middle of the phase.
        Probe& boss = probe(object(s, "Boss"));
        off = &probe(object(s, "Off"));
        on = &probe(object(s, "On"));
        hidden = &probe(object(s, "Hidden"));
        doomed = &probe(object(s, "Doomed"));
        tmpl = &object(s, "Copy");
        probe(*tmpl);
        tmpl->markTemplate();
        boss.whenUpdated = [&](Probe& self) {
            if (self.updates != 2) return;
            off->setEnabled(false);
            on->setEnabled(true);
            hidden->object().setActive(false);
            self.runtime().destroy(doomed->object());
            copied = self.runtime().copyOf(*tmpl).get<Probe>();
        };
    });
    load(scene);
    frames(1);
    on->setEnabled(false);
    // Read now, because the next frame destroys the object and the pointer may not be used after
    // that. From then on the journal's count stands in for it.
    int doomedUpdates = doomed->updates;
    frames(1);
    // Only the first frame counts: switched off during the second, it misses both that frame's
    // update and its afterUpdate.
    EXPECT_EQ(off->updates, 1);
    EXPECT_EQ(off->afterUpdates, 1);
    EXPECT_EQ(on->updates, 2) << "switched back on before its turn";
    EXPECT_EQ(hidden->updates, 1);
    EXPECT_EQ(doomedUpdates, 1);
    EXPECT_EQ(count("Doomed.update"), 1);
    EXPECT_EQ(copied->updates, 0) << "a new copy waits for its start";
    frames(1);
    EXPECT_EQ(copied->updates, 1);
    EXPECT_EQ(on->updates, 3);
    EXPECT_EQ(off->updates, 1);
}

// Each row gives the frame length, time scale and number of frames, then the expected deltas of
// one frame and the fixed steps of the whole run.
struct TimeCase {
    float dt;
    float scale;
    int frames;
    float unscaled;
    float scaled;
    int fixedSteps;
};

class FrameTime : public EngineTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(FrameTime, ClampsScalesAndOwesFixedSteps) {
    const TimeCase c = GetParam();
    Probe* p = nullptr;
    bool fixedDeltaOk = true;
    int scene = addScene("S", [&](engine::Scene& s) {
        p = &probe(object(s, "P"));
        p->whenFixed = [&](Probe& self) {
            const auto& t = self.runtime().time();
            // Joined with the earlier result, so one wrong step is remembered to the end of the
            // run.
            fixedDeltaOk = fixedDeltaOk && t.inFixedStep && t.delta == engine::Time::fixedDelta;
        };
    });
    load(scene);
    runtime.time().timeScale = c.scale;
    frames(c.frames, c.dt);
    const auto& t = runtime.time();
    EXPECT_FLOAT_EQ(t.unscaledDelta, c.unscaled);
    EXPECT_FLOAT_EQ(t.delta, c.scaled);
    // The flag and the fixed delta hold only inside a fixed step; after the frame the clock shows
    // the frame's own values again.
    EXPECT_FALSE(t.inFixedStep);
    EXPECT_EQ(p->fixedUpdates, c.fixedSteps);
    EXPECT_TRUE(fixedDeltaOk);
    EXPECT_EQ(p->updates, c.frames) << "onUpdate runs every frame, paused or not";
    EXPECT_NEAR(t.time, c.frames * static_cast<double>(c.scaled), 1e-5);
    EXPECT_NEAR(t.unscaledTime, c.frames * static_cast<double>(c.unscaled), 1e-5);
    EXPECT_EQ(t.frameCount, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameTime,
                         ::testing::Values(TimeCase{1.0f / 60.0f, 1.0f, 60, 1.0f / 60.0f, 1.0f / 60.0f, 50},
                                           TimeCase{0.5f, 1.0f, 10, 0.1f, 0.1f, 50},  // a long hitch
                                           TimeCase{0.1f, 0.5f, 10, 0.1f, 0.05f, 25},
                                           TimeCase{0.1f, 0.0f, 10, 0.1f, 0.0f, 0},  // paused
                                           TimeCase{0.05f, 2.0f, 10, 0.05f, 0.1f, 50},
                                           TimeCase{0.02f, 1.0f, 50, 0.02f, 0.02f, 50},
                                           TimeCase{-1.0f, 1.0f, 5, 0.0f, 0.0f, 0},
                                           TimeCase{NAN, 1.0f, 5, 0.0f, 0.0f, 0}));

TEST_F(FrameLoop, ResumingFromAPauseOwesOnlyTheScaledTime) {
    Probe* p = nullptr;
    int scene = addScene("S", [&](engine::Scene& s) { p = &probe(object(s, "P")); });
    load(scene);
    runtime.time().timeScale = 0.0f;
    frames(30, 0.1f);
    runtime.time().timeScale = 1.0f;
    // Were the 3 s of pause owed as well, this frame would have 151 steps to catch up on instead
    // of one.
    runtime.frame(0.02f);
    EXPECT_EQ(p->fixedUpdates, 1) << "a pause builds up no debt of fixed steps";
}

TEST_F(FrameLoop, WorkPostedFromAnotherThreadRunsOnTheFrameThreadInOrder) {
    int scene = addScene("S", [&](engine::Scene& s) { probe(object(s, "P")); });
    load(scene);
    constexpr int n = 3000;
    // Filled by the posted functions, which run on the frame thread, and checked after the worker
    // has been joined, so no lock is needed.
    std::vector<int> ran;
    std::vector<long> frameOf;
    bool allOnFrameThread = true;
    const auto frameThread = std::this_thread::get_id();
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        for (int i = 0; i < n; ++i) {
            runtime.mainThread().post([&, i] {
                allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
                ran.push_back(i);
                frameOf.push_back(runtime.time().frameCount);
            });
            // Gives the frame thread chances to empty the queue while posting goes on, so that the
            // two overlap.
            if (i % 100 == 0) std::this_thread::yield();
        }
        // Set after the last post: once the loop sees it, the queue can only shrink, and an empty
        // queue means the work is done.
        posted = true;
    });
    // Limits the loop to a million frames, so a queue that never empties can't hang the test.
    int guard = 0;
    while ((!posted || runtime.mainThread().size() > 0) && guard++ < 1000000) runtime.frame(0.001f);
    worker.join();
    runtime.frame(0.001f);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnFrameThread);
    // Several functions may share a frame, but none may run in an earlier frame than one posted
    // before it.
    EXPECT_TRUE(std::is_sorted(frameOf.begin(), frameOf.end()));
    EXPECT_GE(frameOf.front(), 1);
}

TEST_F(FrameLoop, WorkPostedByQueuedWorkWaitsForTheNextFrame) {
    load(addScene("S", [](engine::Scene&) {}));
    std::vector<long> frames;
    runtime.mainThread().post([&] {
        frames.push_back(runtime.time().frameCount);
        // If work posted here joined the batch being run, a function that posts itself again would
        // keep one frame going for ever.
        runtime.mainThread().post([&] { frames.push_back(runtime.time().frameCount); });
    });
    runtime.frame(0.01f);
    runtime.frame(0.01f);
    // The frame count is raised before queued work runs, so the outer function already sees 1 and
    // the inner one sees 2.
    EXPECT_EQ((std::vector<long>{1, 2}), frames);
}

}  // namespace
