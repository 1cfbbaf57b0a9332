/*
 * Runs scenes through the runtime and checks when, how often and in which order component hooks
 * fire. Scene builders hang probes on objects, and the callbacks set on those probes load, copy,
 * destroy or wake things from inside a hook. Probes write entries such as "A.update" to a shared
 * journal, which the tests then count or compare by position. A scene has to be added before it
 * can be loaded, and locals captured by reference in builders and callbacks must outlive the
 * frames that use them.
 */
#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Marker;
using enginetest::Probe;

namespace {

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, OnCreateSeesObjectsBuiltLaterInTheSameScene) {
    // Each flag starts at the opposite of the value expected below, so a callback that never runs
    // fails the test instead of passing it.
    bool foundByType = false, foundByName = false, startedEarly = true;
    int scene = addScene("Level1", [&](engine::Scene& s) {
        Probe& p = probe(object(s, "Early"));
        // The callback is set after the probe is already attached, and "Late" does not exist yet.
        // Both lookups can succeed only if onCreate is held back until the whole builder has
        // returned.
        p.whenCreated = [&](Probe& self) {
            foundByType = self.runtime().findFirst<Marker>() != nullptr;
            foundByName = self.runtime().findByName("Late") != nullptr;
            startedEarly = self.starts != 0;
        };
        object(s, "Late").add<Marker>();
    });
    load(scene);
    EXPECT_TRUE(foundByType);
    EXPECT_TRUE(foundByName);
    EXPECT_FALSE(startedEarly);
}

TEST_F(Lifecycle, StartsEveryComponentBeforeItsFirstUpdate) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    int scene = addScene("Level1", [&](engine::Scene& s) {
        a = &probe(object(s, "A"));
        b = &probe(object(s, "B"));
    });
    load(scene);
    EXPECT_EQ(a->starts, 0) << "a scene starts with its first frame";
    frames(1);
    // Every phase finishes for all components before the next one begins: both starts come before
    // either update, and both updates before either afterUpdate. Within a phase the order is that
    // in which the objects were built.
    EXPECT_EQ((enginetest::Journal{"A.create", "B.create", "A.start", "B.start", "A.update", "B.update",
                                   "A.afterUpdate", "B.afterUpdate"}),
              journal);
    frames(2);
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->updates, 3);
}

TEST_F(Lifecycle, ObjectsMadeWhileRunningAreCreatedAtOnceAndStartedBeforeTheirFirstUpdate) {
    engine::SceneObject* tmpl = nullptr;
    engine::SceneObject* host = nullptr;
    int scene = addScene("Level1", [&](engine::Scene& s) {
        tmpl = &object(s, "Crate");
        // The callback is set on the template's probe and travels with the copy. It checks that
        // the position given to copyOf is already applied when the copy's onCreate runs.
        probe(*tmpl, "copy").whenCreated = [](Probe& self) {
            // the copy is placed before its components hear of it
            EXPECT_FLOAT_EQ(self.object().position().x, 7.0f);
        };
        tmpl->markTemplate();
        host = &object(s, "Host");
    });
    load(scene);
    frames(1);

    // Both start at -1, a count no probe can report, so a spawner that never ran cannot be
    // mistaken for a probe that was not created.
    int createsAtOnce = -1, addedAtOnce = -1;
    Probe& spawner = probe(*host, "spawner");
    spawner.whenUpdated = [&](Probe& self) {
        // Spawning is limited to the first update. Without this guard the second frame would make
        // another copy and the final count of "copy.create" would be 2.
        if (self.updates != 1) return;
        engine::SceneObject& c =
            self.runtime().copyOf(*tmpl, engine::Vec3(7, 0, 0), engine::Quat(1, 0, 0, 0));
        createsAtOnce = c.get<Probe>()->creates;
        Probe& added = probe(*host, "added");
        addedAtOnce = added.creates;
    };
    frames(1);
    EXPECT_EQ(createsAtOnce, 1);
    EXPECT_EQ(addedAtOnce, 1);
    EXPECT_EQ(count("copy.update"), 0) << "nothing runs before its start";
    EXPECT_EQ(count("added.update"), 0);
    frames(1);
    // An entry missing from the journal has position -1, which would satisfy the "less than"
    // checks below, so the start is first shown to exist.
    ASSERT_NE(at("copy.start"), -1);
    EXPECT_LT(at("copy.start"), at("copy.update"));
    EXPECT_LT(at("added.start"), at("added.update"));
    // One create for one copy also shows that the template's own probe was not created.
    EXPECT_EQ(count("copy.create"), 1);
}

TEST_F(Lifecycle, AnObjectActivatedLaterStartsThen) {
    engine::SceneObject* sleeper = nullptr;
    Probe* late = nullptr;
    Probe* disabled = nullptr;
    int scene = addScene("Level1", [&](engine::Scene& s) {
        sleeper = &object(s, "Sleeper");
        late = &probe(*sleeper);
        sleeper->setActive(false);
        disabled = &probe(object(s, "Disabled"));
        disabled->setEnabled(false);
        Probe& waker = probe(object(s, "Waker"));
        waker.whenUpdated = [&](Probe& self) {
            // The waker activates the sleeper during its third update. That frame still ends
            // without a start for the sleeper; the start and the first update both come in the
            // fourth.
            if (self.updates == 3) sleeper->setActive(true);
        };
    });
    load(scene);
    frames(3);
    EXPECT_EQ(late->starts, 0);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(late->creates, 1);
    frames(1);
    EXPECT_EQ(late->starts, 1);
    EXPECT_LT(at("Sleeper.start"), at("Sleeper.update"));
    EXPECT_EQ(disabled->starts, 0);
    // Enabled between frames, the component starts and updates within the very next frame, which
    // gives one of each.
    disabled->setEnabled(true);
    frames(1);
    EXPECT_EQ(disabled->starts, 1);
    EXPECT_EQ(disabled->updates, 1);
}

TEST_F(Lifecycle, SurvivorsKeepRunningAcrossASceneLoadAndTheRestIsDestroyed) {
    Probe* keeper = nullptr;
    Probe* local = nullptr;
    engine::Ref<Marker> oldMarker;
    engine::Ref<engine::SceneObject> oldObject;
    int menu = addScene("Menu", [&](engine::Scene& s) {
        keeper = &probe(object(s, "Keeper"));
        // Marking from onCreate moves the object to the persistent scene while its first scene is
        // still loading, so the later load of "Level1" does not sweep it away.
        keeper->whenCreated = [](Probe& self) { self.runtime().markSurvive(self.object()); };
        local = &probe(object(s, "Local"));
        engine::SceneObject& m = object(s, "Marked");
        oldMarker = &m.add<Marker>();
        oldObject = &m;
    });
    int race = addScene("Level1", [&](engine::Scene& s) { probe(object(s, "Racer")); });
    load(menu);
    frames(2);
    EXPECT_EQ(&keeper->scene(), &runtime.persistentScene());
    load(race);
    EXPECT_EQ(count("Local.destroy"), 1);
    EXPECT_EQ(count("Keeper.destroy"), 0);
    EXPECT_FALSE(oldMarker);
    EXPECT_FALSE(oldObject);
    frames(2);
    // Two frames in the menu and two in the level make four updates with a single start: surviving
    // a load does not start a component again.
    EXPECT_EQ(keeper->updates, 4);
    EXPECT_EQ(keeper->starts, 1);
    EXPECT_EQ(runtime.activeScene().name(), "Level1");
    EXPECT_NE(runtime.findByName("Keeper"), nullptr);
    EXPECT_EQ(runtime.findByName("Local"), nullptr);
}

TEST_F(Lifecycle, LoadSceneInsideAFrameTakesEffectAfterThatFrame) {
    // The target scene is added first so that its index exists when the menu's callback captures
    // it.
    int race = addScene("Level1", [&](engine::Scene& s) { probe(object(s, "Racer")); });
    bool pendingSeen = false;
    std::string sceneSeenLater;
    int menu = addScene("Menu", [&](engine::Scene& s) {
        probe(object(s, "Loader")).whenUpdated = [&](Probe& self) {
            if (self.updates == 2) self.runtime().loadScene(race);
        };
        Probe& after = probe(object(s, "After"));
        // "After" is built behind "Loader", so in the second frame its update runs once the load
        // has been requested. It sees the request pending while the old scene is still active.
        after.whenUpdated = [&](Probe& self) {
            if (self.updates == 2) {
                pendingSeen = self.runtime().sceneLoadPending();
                sceneSeenLater = self.runtime().activeScene().name();
            }
        };
    });
    load(menu);
    frames(2);
    EXPECT_TRUE(pendingSeen);
    EXPECT_EQ(sceneSeenLater, "Menu") << "the rest of the frame runs in the old scene";
    EXPECT_EQ(count("After.update"), 2);
    EXPECT_EQ(count("After.afterUpdate"), 2);
    EXPECT_EQ(runtime.activeScene().name(), "Level1");
    EXPECT_FALSE(runtime.sceneLoadPending());
    int createdAt = at("Racer.create");
    // The old scene is torn down before the new one is created. The load comes after the frame's
    // updates, so "Racer" has been created but not yet updated.
    EXPECT_GT(createdAt, at("After.destroy"));
    EXPECT_EQ(count("Racer.update"), 0);
    frames(1);
    EXPECT_EQ(count("Racer.update"), 1);
}

// A scene load asked for while another scene is being created happens once that one is
// complete, and never frees the component that asked while it is still running.
TEST_F(Lifecycle, LoadSceneFromOnCreateOutsideAFrameWaitsForTheCurrentLoad) {
    int second = addScene("Second", [&](engine::Scene& s) { probe(object(s, "Next")); });
    int first = addScene("First", [&](engine::Scene& s) {
        probe(object(s, "Asker")).whenCreated = [&](Probe& self) {
            self.runtime().loadScene(second);
            self.label = "Asker";  // still alive after asking
        };
        probe(object(s, "Sibling"));
    });
    // The request made in Asker's onCreate is queued: "First" still finishes creating "Sibling",
    // then is destroyed, and "Second" is active by the time load returns.
    load(first);
    EXPECT_EQ(runtime.activeScene().name(), "Second");
    EXPECT_EQ(count("Sibling.create"), 1);
    EXPECT_EQ(count("Asker.destroy"), 1);
    EXPECT_EQ(count("Next.create"), 1);
}

TEST_F(Lifecycle, UnknownBuildIndexIsLoggedAndKeepsTheScene) {
    int menu = addScene("Menu", [&](engine::Scene& s) { probe(object(s, "Stay")); });
    load(menu);
    // The test adds a single scene, so index 9 matches nothing. The call must leave the current
    // scene and its components alone and log one error.
    runtime.loadScene(9);
    EXPECT_EQ(runtime.activeScene().name(), "Menu");
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "No scene with build index 9"), 1);
    EXPECT_EQ(count("Stay.destroy"), 0);
}

// Templates and inactive objects are never started, so they are not destroyed as running
// components either: onDestroy pairs with onCreate.
TEST_F(Lifecycle, OnDestroyRunsOnlyForComponentsThatWereCreated) {
    int menu = addScene("Menu", [&](engine::Scene& s) {
        engine::SceneObject& t = object(s, "Template");
        probe(t);
        t.markTemplate();
        probe(object(s, "Live"));
    });
    int other = addScene("Other", [](engine::Scene&) {});
    load(menu);
    frames(1);
    load(other);
    EXPECT_EQ(count("Template.create"), 0);
    EXPECT_EQ(count("Template.destroy"), 0);
    EXPECT_EQ(count("Live.destroy"), 1);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRunsOnDestroyOnce) {
    engine::SceneObject* victim = nullptr;
    int menu = addScene("Menu", [&](engine::Scene& s) {
        victim = &object(s, "Victim");
        probe(*victim);
        probe(object(s, "Child", victim), "Child");
        probe(object(s, "Killer")).whenUpdated = [&](Probe& self) {
            if (self.updates == 1) {
                self.runtime().destroy(*victim);
                // Destroying the same object twice in a frame must count once; the tally of
                // "Victim.destroy" below would otherwise be 2.
                self.runtime().destroy(*victim);
                // Lookups stop finding the object at once, although its onDestroy waits for the
                // end of the frame.
                EXPECT_EQ(self.runtime().findByName("Victim"), nullptr) << "a destroyed object is not found";
            }
        };
        probe(object(s, "Later"));
    });
    // The draw callback leaves its own entry in the journal, which gives the destroy entries
    // something to be placed after.
    runtime.draw = [&](engine::Runtime&) { journal.push_back("draw"); };
    load(menu);
    frames(1);
    EXPECT_EQ(count("Victim.destroy"), 1);
    EXPECT_EQ(count("Child.destroy"), 1);
    EXPECT_GT(at("Victim.destroy"), at("draw"));
    // Victim ran this frame (it came before the killer); nothing of it runs afterwards.
    frames(1);
    EXPECT_EQ(count("Victim.update"), 1);
    EXPECT_EQ(count("Child.update"), 1);
}

// onDestroy may destroy other objects and spawn new ones while the runtime is sweeping.
TEST_F(Lifecycle, OnDestroyMayDestroyAndCopyObjectsOutsideAFrame) {
    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
    engine::SceneObject* debris = nullptr;
    int menu = addScene("Menu", [&](engine::Scene& s) {
        debris = &object(s, "Debris");
        probe(*debris);
        debris->markTemplate();
        a = &object(s, "A");
        b = &object(s, "B");
        probe(*b);
        for (int i = 0; i < 8; ++i) object(s, "Filler" + std::to_string(i));
        // Outside a frame, destroying "A" runs this callback during the sweep itself. It marks
        // another object for destruction and adds sixteen more, so the sweep must cope with a
        // scene that changes under it.
        probe(*a).whenDestroyed = [&](Probe& self) {
            self.runtime().destroy(*b);
            for (int i = 0; i < 16; ++i) self.runtime().copyOf(*debris);
        };
    });
    load(menu);
    frames(1);
    runtime.destroy(*a);
    EXPECT_EQ(count("A.destroy"), 1);
    EXPECT_EQ(count("B.destroy"), 1);
    EXPECT_EQ(runtime.findByName("B"), nullptr);
    // "A" and "B" are gone and the template does not count as a found component, so the sixteen
    // copies are what remains.
    EXPECT_EQ(runtime.findAll<Probe>().size(), 16u);
    frames(1);
    // Sixteen copies with one update each make 16; the template adds none.
    EXPECT_EQ(count("Debris.update"), 16);
}

TEST_F(Lifecycle, EachHookRunsInThePhaseTheRuntimeNames) {
    using Phase = engine::Runtime::Phase;
    std::vector<std::pair<std::string, Phase>> seen;
    // Stores the phase at the moment of the call, so the list keeps both the order of the hooks
    // and the phase each one saw.
    auto note = [&](const std::string& what) { seen.emplace_back(what, runtime.phase()); };
    engine::SceneObject* templ = nullptr;
    int scene = addScene("Level1", [&](engine::Scene& s) {
        note("builder");
        Probe& p = probe(object(s, "Racer"));
        p.whenCreated = [&](Probe&) { note("scene onCreate"); };
        p.whenUpdated = [&](Probe& self) {
            if (self.updates != 1) return;
            note("onUpdate");
            self.runtime().copyOf(*templ);
            self.runtime().destroy(self.object());
        };
        p.whenDestroyed = [&](Probe&) { note("onDestroy at the frame's end"); };
        templ = &object(s, "Template");
        templ->markTemplate();
        probe(*templ).whenCreated = [&](Probe&) { note("copy onCreate"); };
    });
    load(scene);
    frames(1);
    // A copy made between frames runs its onCreate in the Flushing phase, and the runtime is back
    // to Idle when the call returns.
    runtime.copyOf(*templ);
    EXPECT_EQ(runtime.phase(), Phase::Idle);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, Phase>>{{"builder", Phase::Building},
                                                          {"scene onCreate", Phase::Building},
                                                          {"onUpdate", Phase::InFrame},
                                                          {"copy onCreate", Phase::InFrame},
                                                          {"onDestroy at the frame's end", Phase::Flushing},
                                                          {"copy onCreate", Phase::Flushing}}));
}

}  // namespace
