/*
 * Shared tools for engine tests that need to see which hooks run, how often and in what order. A
 * Probe counts each hook it receives and can then run a function supplied by the test. The fixture
 * creates objects and probes, points the probes at one common journal, and searches that journal
 * for whole entries.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "support/TestRuntime.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// A component that writes every hook it receives into a shared journal as "label.hook" and
// runs optional test code in each hook.
class Probe : public engine::ComponentOf<Probe> {
public:
    // Registering ping under a string is what lets callAfter("ping", ...) reach it; the
    // component's name turns up in the error for an unknown operation.
    static void describe(engine::Describe<Probe>& d) {
        d.name("Probe");
        d.op("ping", &Probe::ping);
    }

    Journal* journal = nullptr;
    std::string label;
    // Each may stay empty, in which case the hook only counts and notes.
    std::function<void(Probe&)> whenCreated, whenStarted, whenUpdated, whenAfterUpdated, whenFixed,
        whenDestroyed;
    std::function<void(Probe&, engine::BoxCollider&)> whenEntered;

    int creates = 0, starts = 0, updates = 0, afterUpdates = 0, fixedUpdates = 0, destroys = 0;
    int enables = 0, disables = 0, pings = 0;
    int enters = 0, stays = 0, leaves = 0;
    std::vector<std::string> touched;  // "enter:Other", "stay:Other", "leave:Other"

    // A Probe added directly with add<Probe>() has no journal: it still counts, but writes
    // nothing.
    void note(const std::string& hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    // The counter and the note come before the test's function, here and in the hooks below. That
    // function therefore finds its own call already counted, and what it writes lands after the
    // hook's entry.
    void onCreate() override {
        ++creates;
        note("create");
        if (whenCreated) whenCreated(*this);
    }
    void onStart() override {
        ++starts;
        note("start");
        if (whenStarted) whenStarted(*this);
    }
    void onUpdate() override {
        ++updates;
        note("update");
        if (whenUpdated) whenUpdated(*this);
    }
    void onAfterUpdate() override {
        ++afterUpdates;
        note("afterUpdate");
        if (whenAfterUpdated) whenAfterUpdated(*this);
    }
    void onFixedUpdate() override {
        ++fixedUpdates;
        note("fixed");
        if (whenFixed) whenFixed(*this);
    }
    void onDestroy() override {
        ++destroys;
        note("destroy");
        if (whenDestroyed) whenDestroyed(*this);
    }
    // Switching on and off is counted but kept out of the journal, so it never shows up in a
    // comparison of the whole list.
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onTriggerEnter(engine::BoxCollider& other) override {
        ++enters;
        touched.push_back("enter:" + other.object().name);
        note("enter");
        if (whenEntered) whenEntered(*this, other);
    }
    // Goes into touched but not into the journal, which a long contact would otherwise fill.
    void onTriggerStay(engine::BoxCollider& other) override {
        ++stays;
        touched.push_back("stay:" + other.object().name);
    }
    void onTriggerLeave(engine::BoxCollider& other) override {
        ++leaves;
        touched.push_back("leave:" + other.object().name);
        note("leave");
    }
    void ping() {
        ++pings;
        note("ping");
    }
};

// A plain component that other components look up.
class Marker : public engine::ComponentOf<Marker> {
public:
    static void describe(engine::Describe<Marker>& d) { d.name("Marker"); }
    int value = 0;
};

class EngineTest : public testing_support::RuntimeTest {
protected:
    engine::SceneObject& object(engine::Scene& scene, const std::string& name,
                                engine::SceneObject* parent = nullptr) {
        return scene.create(name, parent);
    }
    // Without a label the object's name is used, so two probes on one object need one to be told
    // apart, as "Q" beside "P". The journal is linked only after add returns; a hook that ran
    // inside add would leave no entry.
    Probe& probe(engine::SceneObject& o, const std::string& label = "") {
        Probe& p = o.add<Probe>();
        p.journal = &journal;
        p.label = label.empty() ? o.name : label;
        return p;
    }
    // Index of the first journal entry equal to `entry`, or -1.
    int at(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    Journal journal;
};

}  // namespace enginetest
