/*
 * Checks two ways for a component to act later: calls scheduled by operation name with callAfter,
 * and coroutine routines that go on one step per frame. The tests load a small scene, step frames
 * by hand, change the time scale or destroy the owner, then read a Probe's ping count or the
 * shared journal. Work that is still waiting must go when its owner goes.
 */
#include <cmath>
#include <memory>

#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Probe;

namespace {

class DelayedCalls : public EngineTest {
protected:
    // The pointer is set when the scene's builder runs, so it is read only after load has
    // returned.
    Probe& loadOne() {
        Probe* p = nullptr;
        load(addScene("S", [&](engine::Scene& s) { p = &probe(object(s, "P")); }));
        return *p;
    }
};

struct DueCase {
    float dt;
    float seconds;
};

class DelayedCallDue : public DelayedCalls, public ::testing::WithParamInterface<DueCase> {};

// Scheduled at the end of frame 0 (before any frame), the call is due in the frame whose
// scaled time first reaches `seconds`, whatever the frame length.
TEST_P(DelayedCallDue, FiresInTheFrameThatReachesItsTime) {
    const DueCase c = GetParam();
    Probe& p = loadOne();
    p.callAfter("ping", c.seconds);
    // Rounded, not cut off, because the float quotient can land just under a whole number: 2 s in
    // frames of 1/60 s must give 120.
    int dueFrame = static_cast<int>(std::lround(c.seconds / c.dt));
    frames(dueFrame - 1, c.dt);
    EXPECT_EQ(p.pings, 0) << "one frame early";
    frames(1, c.dt);
    EXPECT_EQ(p.pings, 1) << "due after " << dueFrame << " frames of " << c.dt << " s";
    frames(10, c.dt);
    EXPECT_EQ(p.pings, 1) << "a call runs once";
}

// The rows need from 15 frames (1.5 s at 0.1 s) to 500 (10 s at 0.02 s), so rounding errors that
// add up over many frames would show as a call one frame off.
INSTANTIATE_TEST_SUITE_P(FrameLengths, DelayedCallDue,
                         ::testing::Values(DueCase{1.0f / 60.0f, 2.0f}, DueCase{0.02f, 2.0f},
                                           DueCase{0.02f, 10.0f}, DueCase{0.05f, 3.0f}, DueCase{0.1f, 1.5f},
                                           DueCase{1.0f / 30.0f, 5.0f}, DueCase{0.01f, 0.3f}));

TEST_F(DelayedCalls, PauseWithTheTimeScale) {
    Probe& p = loadOne();
    p.callAfter("ping", 1.0f);
    seconds(0.5f);
    runtime.time().timeScale = 0.0f;
    seconds(5.0f);
    EXPECT_EQ(p.pings, 0);
    runtime.time().timeScale = 0.5f;
    seconds(0.9f);
    EXPECT_EQ(p.pings, 0) << "0.45 s of game time is not yet 0.5 s";
    // Adds 0.1 s of game time: 0.5 + 0 + 0.45 + 0.1 is 1.05 s, past the 1 s asked for.
    seconds(0.2f);
    EXPECT_EQ(p.pings, 1);
}

TEST_F(DelayedCalls, RunInDueOrderThenInTheOrderTheyWereAskedFor) {
    Probe& p = loadOne();
    Probe& q = probe(*runtime.findByName("P"), "Q");
    // Asked for first but due at 0.2 s, this call runs after P's at 0.1 s and, on the tie at 0.2
    // s, before P's second one.
    q.callAfter("ping", 0.2f);
    p.callAfter("ping", 0.1f);
    p.callAfter("ping", 0.2f);
    runtime.frame(0.1f);
    runtime.frame(0.1f);
    Journal pings;
    for (const auto& e : journal)
        if (e.ends_with(".ping")) pings.push_back(e);
    EXPECT_EQ((Journal{"P.ping", "Q.ping", "P.ping"}), pings);
}

TEST_F(DelayedCalls, AreDroppedWithTheirComponentEvenWhenItsSlotIsReused) {
    Probe& p = loadOne();
    p.callAfter("ping", 0.5f);
    // Copied before the destroy, since p may not be used afterwards; the index is what shows that
    // the slot is reused.
    engine::Handle old = p.handle();
    runtime.destroy(p.object());
    // a new component may take the freed slot; the old call must not reach it
    engine::SceneObject& fresh = runtime.activeScene().create("Fresh");
    Probe& newcomer = probe(fresh);
    ASSERT_EQ(newcomer.handle().index, old.index) << "the freed slot is taken again";
    seconds(1.0f);
    EXPECT_EQ(newcomer.pings, 0);
    // A dropped call goes silently, unlike a call to an unknown operation, which logs an error.
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(DelayedCalls, AnUnknownOperationIsAnErrorInTheLog) {
    Probe& p = loadOne();
    p.callAfter("nope", 0.1f);
    seconds(0.5f);
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "No operation nope on Probe"), 1);
    EXPECT_EQ(p.pings, 0);
}

// ---------------------------------------------------------------- routines

engine::Routine steps(Journal* j, int n) {
    // Each co_await gives control back until the next frame, so step i comes i frames after step0,
    // and "done" one frame after the last step. With n = 2 that is step0, step1, done.
    for (int i = 0; i < n; ++i) {
        j->push_back("step" + std::to_string(i));
        co_await engine::nextFrame();
    }
    j->push_back("done");
}

// Waits `seconds` of scaled time, the way the game's timed animations do.
engine::Routine waitThenNote(engine::Runtime* rt, Journal* j, float seconds,
                             [[maybe_unused]] std::shared_ptr<int> alive) {
    // The coroutine frame keeps its own copy of alive, so the pointer's use count tells whether
    // that frame still exists.
    float waited = 0.0f;
    while (waited < seconds) {
        // At time scale 0 the delta is 0, so the routine still wakes each frame but gets no nearer
        // its end.
        waited += rt->time().delta;
        co_await engine::nextFrame();
    }
    j->push_back("waited");
}

class Routines : public EngineTest {};

TEST_F(Routines, FirstStepRunsInsideTheCallThenOneStepPerFrameAfterUpdate) {
    Probe* p = nullptr;
    load(addScene("S", [&](engine::Scene& s) {
        p = &probe(object(s, "P"));
        p->whenUpdated = [&](Probe& self) {
            // The count is raised before this function is called, so 2 means the second frame.
            if (self.updates != 2) return;
            std::size_t before = journal.size();
            self.startRoutine(steps(&journal, 2));
            EXPECT_EQ(journal.size(), before + 1) << "the first step ran inside startRoutine";
        };
    }));
    frames(2);
    EXPECT_EQ(journal.back(), "P.afterUpdate");
    EXPECT_EQ(count("step1"), 0) << "a routine started in onUpdate waits for the next frame";
    journal.clear();
    frames(1);
    // Whether a fixed step falls in this frame depends on the time carried over, so its entry is
    // taken out before the order is compared.
    std::erase(journal, "P.fixed");
    EXPECT_EQ((Journal{"P.update", "step1", "P.afterUpdate"}), journal);
    EXPECT_EQ(count("done"), 0);
    frames(1);
    EXPECT_EQ(count("done"), 1);
    frames(3);
    EXPECT_EQ(count("done"), 1);
}

TEST_F(Routines, StartedOutsideAFrameStepOnceInEachFollowingFrame) {
    Probe* p = nullptr;
    load(addScene("S", [&](engine::Scene& s) {
        p = &probe(object(s, "P"));
        p->whenCreated = [&](Probe& self) { self.startRoutine(steps(&journal, 3)); };
    }));
    // onCreate has run by the time load returns, so step0 is noted before any frame. The three
    // frames that follow bring step1, step2 and done.
    EXPECT_EQ(count("step0"), 1);
    frames(1);
    EXPECT_EQ(count("step1"), 1);
    EXPECT_EQ(count("step2"), 0);
    frames(2);
    EXPECT_EQ(count("done"), 1);
}

TEST_F(Routines, WaitingOnScaledTimePausesAtTimeScaleZero) {
    Probe* p = nullptr;
    load(addScene("S", [&](engine::Scene& s) { p = &probe(object(s, "P")); }));
    p->startRoutine(waitThenNote(&runtime, &journal, 1.0f, nullptr));
    seconds(0.5f);
    runtime.time().timeScale = 0.0f;
    seconds(3.0f);
    EXPECT_EQ(count("waited"), 0);
    runtime.time().timeScale = 1.0f;
    // 0.5 s before the pause and 0.6 s after it make 1.1 s, enough for the 1 s wait.
    seconds(0.6f);
    EXPECT_EQ(count("waited"), 1);
}

TEST_F(Routines, AreDroppedWithTheirOwner) {
    Probe* p = nullptr;
    load(addScene("S", [&](engine::Scene& s) { p = &probe(object(s, "P")); }));
    auto alive = std::make_shared<int>(0);
    p->startRoutine(waitThenNote(&runtime, &journal, 1.0f, alive));
    // One reference is the test's own, the other belongs to the waiting coroutine.
    EXPECT_EQ(alive.use_count(), 2);
    frames(2);
    runtime.destroy(p->object());
    frames(2);
    EXPECT_EQ(alive.use_count(), 1) << "the routine's frame is freed";
    seconds(2.0f);
    EXPECT_EQ(count("waited"), 0);
}

TEST_F(Routines, AreDroppedWhenTheOwnerLeavesWithTheScene) {
    Probe* p = nullptr;
    int first = addScene("S", [&](engine::Scene& s) { p = &probe(object(s, "P")); });
    int second = addScene("T", [](engine::Scene&) {});
    load(first);
    auto alive = std::make_shared<int>(0);
    p->startRoutine(waitThenNote(&runtime, &journal, 1.0f, alive));
    load(second);
    // Longer than the 1 s wait, so a routine that outlived its scene would have noted "waited" by
    // now.
    seconds(2.0f);
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_EQ(count("waited"), 0);
}

}  // namespace
