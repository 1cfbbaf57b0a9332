/*
 * Runs the game one frame at a time: input, clock, onStart, fixed steps with their trigger events,
 * onUpdate, delayed calls, routines, onAfterUpdate, particles, drawing. Creation, destruction and
 * scene loads are queued in pending_, and flush() carries out as much of them as phase_ allows, so
 * destroyed objects are not freed while a frame's hooks run. structureVersion_ tells the cached
 * lists of objects and components when to rebuild. Calls, routines and overlaps hold handles,
 * looked up again at each use, because their component may have gone since.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

#include "engine/Log.h"

namespace engine {

std::uint64_t Runtime::nextStructureVersion() {
    // One counter serves every runtime, so no number is handed out twice, even to different
    // threads. Relaxed order is enough, as nothing but the number itself is shared.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Runtime::Runtime(std::filesystem::path prefsFile)
    : active_(std::make_unique<Scene>(*this, "", -1)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      prefs_(std::move(prefsFile)) {}

Runtime::~Runtime() {
    // components may look at the runtime while they go
    active_.reset();
    persistent_.reset();
}

// ---------------------------------------------------------------- phases

// Puts the runtime in a phase for a stretch of work, then back in the one it was in.
class Runtime::PhaseScope {
public:
    PhaseScope(Runtime& runtime, Phase phase) : runtime_(runtime), saved_(runtime.phase_) {
        runtime_.phase_ = phase;
    }
    // Restores the saved phase rather than Idle, as scopes nest: copyOf() called in an onUpdate
    // goes InFrame, Copying, InFrame.
    ~PhaseScope() { runtime_.phase_ = saved_; }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    Runtime& runtime_;
    Phase saved_;
};

void Runtime::flush() {
    // In a frame, destroy() and loadScene() therefore leave their work queued, and the flush at
    // the end of frame() does it. When idle, the same calls have done it all before they return.
    switch (phase_) {
        case Phase::Building:
        case Phase::Copying:
            return;  // they create what they made once it is whole
        case Phase::InFrame:
        case Phase::Flushing:
            // a hook is running: it must not be freed under its own feet, so only onCreate now
            createPending();
            return;
        case Phase::Idle:
            break;
    }
    // Hooks run below may destroy, copy or load in turn. In this phase their nested flush only
    // creates, and the loop picks up the rest.
    PhaseScope flushing(*this, Phase::Flushing);
    createPending();
    // Goes on until hooks ask for nothing more. A sweep comes before a load, and the load is
    // cleared before the scene is built, so a loadScene() from the new scene's onCreate is kept
    // for another round.
    while (pending_.sweep || pending_.load >= 0) {
        if (pending_.sweep)
            sweepDestroyed();
        else
            buildScene(std::exchange(pending_.load, -1));
    }
}

void Runtime::createPending() {
    // onCreate may add components or copy templates: those join the queue
    while (!pending_.create.empty()) {
        std::vector<Handle> batch;
        batch.swap(pending_.create);
        for (Handle h : batch) {
            Component* c = HandleTable::component(h);
            // A handle skipped here is not queued again: the component is gone, has had its
            // onCreate, belongs to a template or is on a destroyed object.
            if (!c || c->created_ || c->object().isTemplate() || c->object().destroyed()) continue;
            // Set before the hook; buildScene() and sweepDestroyed() read it and call onDestroy
            // just for components whose onCreate was called.
            c->created_ = true;
            c->onCreate();
        }
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::loadScene(int buildIndex) {
    DUSTLINE_ASSERT(handles_.onOwnThread(), "scenes load only on the runtime's frame-loop thread");
    // One slot, not a queue: of two loads asked for in the same frame, the later wins.
    pending_.load = buildIndex;
    flush();
}

void Runtime::buildScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        log::error("No scene with build index " + std::to_string(index));
        return;
    }
    // Lasts through createPending() at the end as well: a component that an onCreate adds waits
    // for its turn in the queue instead of being created in the middle of that hook.
    PhaseScope building(*this, Phase::Building);
    structureChanged();
    // The onDestroy hooks run while the old scene is still whole; its objects are freed when
    // active_ is replaced below. Counting by index lets a hook add components to the object it
    // runs on.
    active_->forEach([](SceneObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i)
            if (o.components_[i]->created_) o.components_[i]->onDestroy();
        return true;
    });
    active_ = std::make_unique<Scene>(*this, buildList_[static_cast<std::size_t>(index)].name, index);
    particles_.clear();
    buildList_[static_cast<std::size_t>(index)].build(*active_);
    // every object of the scene exists before the first onCreate, so onCreate may look any up
    createPending();
}

// By the return onCreate has run, also from within a hook, unless a scene or a copy is being made
// or the object is a template.
void Runtime::componentAdded(Component& c) {
    structureChanged();
    pending_.create.push_back(c.handle());
    flush();
}

// Copies depth first and records the old and new handle of each object and component in remap, and
// the new components in made, for copyOf() to redirect references. The caller sets the active flag
// of the top object; this function does so for the children.
static void copyTree(const SceneObject& from, SceneObject& to, std::map<Handle, Handle>& remap,
                     std::vector<Component*>& made) {
    to.name = from.name;
    to.tag = from.tag;
    to.local = from.local;
    remap[from.handle()] = to.handle();
    for (const auto& c : from.components()) {
        auto copy = c->clone();
        Component* raw = copy.get();
        to.attach(std::move(copy));
        remap[c->handle()] = raw->handle();
        made.push_back(raw);
    }
    for (const auto& ch : from.children()) {
        SceneObject& child = to.scene().create(ch->name, &to);
        child.setActive(ch->activeSelf());
        copyTree(*ch, child, remap, made);
    }
}

// The copy has no parent, so the original's local place becomes its world place: a child at
// (1,0,0) under a parent at (10,0,0) is copied to (1,0,0), not (11,0,0).
SceneObject& Runtime::copyOf(const SceneObject& original) {
    return copyOf(original, original.local.position, original.local.rotation);
}

SceneObject& Runtime::copyOf(const SceneObject& original, Vec3 position, Quat rotation) {
    SceneObject* root = nullptr;
    {
        PhaseScope copying(*this, Phase::Copying);
        root = &active_->create(original.name);
        root->setActive(original.activeSelf());
        std::map<Handle, Handle> remap;
        std::vector<Component*> made;
        copyTree(original, *root, remap, made);
        // References are redirected after the whole tree is copied, as one may point to an object
        // further on. A reference to the original's own child now means the copy's child; one that
        // leads outside the tree is not in remap and keeps its target.
        for (Component* c : made)
            c->type().eachRef(*c, [&](Handle& h) {
                auto it = remap.find(h);
                if (it != remap.end()) h = it->second;
            });
        root->local.position = position;
        root->local.rotation = rotation;
    }
    // Outside the scope, or flush() would do nothing; onCreate finds references and place already
    // set.
    flush();
    return *root;
}

void Runtime::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    bool wasActive = object.activeInHierarchy();
    if (wasActive) object.notifyActivation(false);
    // Children are marked too, so a test of one object's own flag is enough elsewhere, with no
    // walk up through its parents.
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.children_) mark(*c);
    };
    mark(object);
    structureChanged();
    // The object is freed in the sweep, not here: inside a frame a pointer to it holds until the
    // hooks are done, but when idle it is gone by the time this returns.
    pending_.sweep = true;
    flush();
}

void Runtime::markSurvive(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == persistent_.get()) return;
    auto owned = root->scene().take(*root);
    if (owned) persistent_->put(std::move(owned));
}

// ---------------------------------------------------------------- look-ups

// The walk only goes down through live, non-template parents, so each object's own flags
// are enough.
template <class Fn>
bool Runtime::visitActive(SceneObject& o, Fn& fn) {
    // True means carry on, also for a subtree left out; false stops the whole walk at once.
    // Children are read by index so fn may add some on the way.
    if (!o.active_ || o.destroyed_ || o.template_) return true;
    if (!fn(o)) return false;
    const auto& ch = o.children_;
    for (std::size_t i = 0; i < ch.size(); ++i)
        if (!visitActive(*ch[i], fn)) return false;
    return true;
}

void Runtime::refreshRunLists() {
    if (runListsVersion_ == structureVersion_) return;
    runListsVersion_ = structureVersion_;
    runComponents_.clear();
    runColliders_.clear();
    auto collect = [&](SceneObject& o) {
        for (const auto& c : o.components_) {
            runComponents_.push_back(c.get());
            if (auto* bc = dynamic_cast<BoxCollider*>(c.get())) runColliders_.push_back(bc);
        }
        return true;
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (std::size_t i = 0; i < s->roots_.size(); ++i) visitActive(*s->roots_[i], collect);
}

bool Runtime::forEachActive(const std::function<bool(SceneObject&)>& fn) {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        const auto& roots = s->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (!visitActive(*roots[i], fn)) return false;
    }
    return true;
}

// The returned list is refilled in place after the next change of structure, so callers must not
// keep it.
const std::vector<SceneObject*>& Runtime::activeObjects() {
    if (!activeObjectsBuilt_ || activeObjectsVersion_ != structureVersion_) {
        activeObjects_.clear();
        forEachActive([&](SceneObject& o) {
            activeObjects_.push_back(&o);
            return true;
        });
        activeObjectsVersion_ = structureVersion_;
        activeObjectsBuilt_ = true;
    }
    return activeObjects_;
}

// Tags are read afresh on every call: a tag may change without a change of structure.
SceneObject* Runtime::findWithTag(const std::string& tag) {
    for (SceneObject* o : activeObjects())
        if (o->tag == tag) return o;
    return nullptr;
}

std::vector<SceneObject*> Runtime::findAllWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : activeObjects())
        if (o->tag == tag) out.push_back(o);
    return out;
}

SceneObject* Runtime::findByName(const std::string& key, bool activeOnly) {
    bool byPath = key.find('/') != std::string::npos;
    auto matches = [&](SceneObject& o) { return byPath ? o.path() == key : o.name == key; };
    SceneObject* found = nullptr;
    // Active objects are tried first, so one wins over an inactive namesake that stands earlier in
    // the hierarchy. The second pass, over inactive ones too, runs when activeOnly is false and
    // nothing was found.
    forEachActive([&](SceneObject& o) {
        if (matches(o)) found = &o;
        return found == nullptr;
    });
    if (found || activeOnly) return found;
    for (Scene* s : {active_.get(), persistent_.get()}) {
        s->forEach([&](SceneObject& o) {
            if (!o.destroyed() && !o.isTemplate() && matches(o)) found = &o;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

TextInput* Runtime::focusedInput() { return focused_.get(); }

void Runtime::focus(TextInput* input) {
    if (TextInput* old = focused_.get(); old && old != input) old->focused = false;
    focused_ = input;
    if (input) input->focused = true;
}

// ---------------------------------------------------------------- delayed calls, routines

void Runtime::scheduleCall(Component& c, std::string_view op, float seconds) {
    // Due in game time, which timeScale slows or halts; callOrder_ settles ties between calls due
    // at the same moment.
    calls_.push_back({c.handle(), std::string(op), time_.time + static_cast<double>(seconds), callOrder_++});
}

void Runtime::addRoutine(Component& c, Routine r) {
    routines_.push_back({c.handle(), std::move(r), time_.frameCount});
}

// Game time adds up float frame lengths, so "2 s" after 100 frames of 0.02 s comes out a
// hair short of 2; a call is due within a tenth of a millisecond of its time.
constexpr double dueSlack = 1e-4;

void Runtime::runCalls() {
    std::vector<Call> due;
    // Due calls are taken out before any runs, so an op that schedules another does not disturb
    // the loop; even one due in 0 s waits for the next frame.
    auto it = std::stable_partition(calls_.begin(), calls_.end(),
                                    [&](const Call& c) { return c.due > time_.time + dueSlack; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(calls_.end()));
    calls_.erase(it, calls_.end());
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Call& call : due) {
        Component* c = HandleTable::component(call.target);
        // A destroyed target drops the call; an inactive or disabled one still gets it, unlike a
        // routine, which ends when its object is inactive.
        if (!c || c->object().destroyed()) continue;
        c->invoke(call.op);
    }
}

void Runtime::runRoutines() {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Component* c = HandleTable::component(routines_[i].owner);
        if (!c || c->object().destroyed() || !c->object().activeInHierarchy()) {
            // Ended for good, not paused: the empty routine counts as done and is erased below.
            // Disabling just the component does not end it.
            routines_[i].routine = Routine();
            continue;
        }
        // its first step ran in this frame already
        if (routines_[i].startedIn == time_.frameCount) continue;
        Routine r = std::move(routines_[i].routine);  // it may start routines while it runs
        r.resume();
        routines_[i].routine = std::move(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RunningRoutine& r) { return r.routine.done(); }),
                    routines_.end());
}

// ---------------------------------------------------------------- the frame

template <class Fn>
void Runtime::eachComponent(Fn fn) {
    refreshRunLists();
    // A copy, since a hook can cause the list to be rebuilt. Its pointers stay good because
    // destroyed objects are freed after the frame, and components added during the pass wait for
    // the next one.
    const std::vector<Component*> all = runComponents_;
    const std::uint64_t version = structureVersion_;
    for (Component* c : all) {
        // until a hook changes the structure, the list is exactly what runs
        if (structureVersion_ == version ? !c->enabled_ : !c->isActiveAndEnabled() || c->object().destroyed())
            continue;
        fn(*c);
    }
}

void Runtime::applyInput() {
    input_.down_.clear();
    input_.up_.clear();
    // Taken out whole, so events that the handlers below add wait for the next frame.
    auto events = std::move(input_.pending_);
    input_.pending_.clear();
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: {
                // The button is found before the edit ends: ending it may open another screen,
                // and a press belongs to what was under the pointer when it began.
                Ref<Button> hit = hitTest(*this, e.point);
                TextInput* field = hitTestInput(*this, e.point);
                if (field)
                    focus(field);
                else if (TextInput* f = focusedInput())
                    f->endEdit(), focus(nullptr);
                if (Button* b = hit.get()) {
                    b->press();
                    // a press a locked button ignored never turns into a click
                    if (b->pressed()) pointerButtons_[e.pointer] = b;
                }
                break;
            }
            case InputEvent::Kind::PointerMove:
                input_.hover_ = e.point;
                input_.hovering_ = true;
                break;
            case InputEvent::Kind::PointerUp: {
                auto held = pointerButtons_.find(e.pointer);
                if (held == pointerButtons_.end()) break;
                Button* b = held->second.get();
                pointerButtons_.erase(held);
                if (b) {
                    b->release();
                    // A click needs the release over the same button; sliding off before letting
                    // go cancels it.
                    if (hitTest(*this, e.point) == b) b->click();
                }
                break;
            }
            case InputEvent::Kind::KeyDown:
                input_.held_.insert(e.key);
                input_.down_.insert(e.key);
                // a field hidden since it was focused no longer takes the keys
                if (TextInput* f = focusedInput(); f && f->isActiveAndEnabled()) {
                    if (e.key == "Backspace")
                        f->backspace();
                    else if (e.key == "Return")
                        f->endEdit(), focus(nullptr);
                } else {
                    buttonFocus_.onKey(*this, e.key);
                }
                break;
            case InputEvent::Kind::KeyUp:
                input_.held_.erase(e.key);
                input_.up_.insert(e.key);
                break;
            case InputEvent::Kind::Axis:
                if (e.value == 0.0f)
                    input_.axes_.erase(e.key);
                else
                    input_.axes_[e.key] = e.value;
                break;
            case InputEvent::Kind::Text:
                // a field that was hidden since it was focused takes no more typing
                if (TextInput* f = focusedInput(); f && f->isActiveAndEnabled()) f->append(e.key);
                break;
            case InputEvent::Kind::Click:
            case InputEvent::Kind::Press:
            case InputEvent::Kind::Release: {
                // These name their button by handle, with no hit test; a target that is gone or is
                // no button is passed over.
                auto* b = dynamic_cast<Button*>(HandleTable::component(e.target));
                if (!b) break;
                if (e.kind == InputEvent::Kind::Click)
                    b->click();
                else if (e.kind == InputEvent::Kind::Press)
                    b->press();
                else
                    b->release();
                break;
            }
        }
    }
}

void Runtime::startPending() {
    eachComponent([](Component& c) {
        // Runs once per frame, before the fixed steps. A component created later in the frame
        // starts in the next one and gets no update hook before that; a disabled one starts once
        // it is enabled.
        if (c.created_ && !c.started_) {
            c.started_ = true;
            c.onStart();
        }
    });
}

void Runtime::fixedStep() {
    time_.inFixedStep = true;
    float saved = time_.delta;
    // Hooks read the same delta field in fixed steps as in updates, so it is swapped for the step,
    // trigger events included, and put back.
    time_.delta = Time::fixedDelta;
    eachComponent([](Component& c) {
        if (c.started_) c.onFixedUpdate();
    });
    updateTriggers();
    time_.delta = saved;
    time_.inFixedStep = false;
}

void Runtime::updateTriggers() {
    struct Entry {
        BoxCollider* collider;
        OrientedBox box;
    };
    refreshRunLists();
    std::vector<Entry> all;
    all.reserve(runColliders_.size());
    for (BoxCollider* bc : runColliders_)
        if (bc->enabled()) all.push_back({bc, bc->currentBox()});
    // pairs by their places in the hierarchy, so events come in the same order every run
    std::vector<std::pair<std::size_t, std::size_t>> touching;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].collider->movable) continue;
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (i == j) continue;
            BoxCollider* a = all[i].collider;
            BoxCollider* b = all[j].collider;
            if (b->movable && j < i) continue;  // each moving pair once
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->object() == &b->object()) continue;
            if (!overlaps(all[i].box, all[j].box)) continue;
            touching.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    // Pairs are found in order of the mover: mover 2 with 4 is found before mover 3 with 1, yet
    // (1,3) must come before (2,4).
    std::sort(touching.begin(), touching.end());
    std::vector<Overlap> now;
    now.reserve(touching.size());
    for (const auto& [i, j] : touching) now.push_back({all[i].collider->handle(), all[j].collider->handle()});

    // Looked up before each side is told, since an earlier hook may have destroyed or disabled a
    // collider.
    auto live = [](Handle h) -> BoxCollider* {
        auto* c = static_cast<BoxCollider*>(HandleTable::component(h));
        return c && c->isActiveAndEnabled() && !c->object().destroyed() ? c : nullptr;
    };
    auto tell = [&](BoxCollider& self, BoxCollider& other, int kind) {
        std::vector<Component*> comps;
        for (const auto& c : self.object().components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->isActiveAndEnabled()) continue;
            if (kind == 0)
                c->onTriggerEnter(other);
            else if (kind == 1)
                c->onTriggerStay(other);
            else
                c->onTriggerLeave(other);
        }
    };
    auto send = [&](const Overlap& p, int kind) {
        BoxCollider* a = live(p.a);
        BoxCollider* b = live(p.b);
        if (!a || !b) return;
        tell(*a, *b, kind);
        if ((a = live(p.a)) && (b = live(p.b))) tell(*b, *a, kind);
    };
    auto keys = [](const std::vector<Overlap>& list) {
        std::vector<std::pair<Handle, Handle>> k;
        k.reserve(list.size());
        for (const Overlap& p : list) k.push_back(p.key());
        std::sort(k.begin(), k.end());
        return k;
    };

    // Say A touched B in the last step and touches B and C now: A-B gets a stay, A-C an enter. If
    // only A-C is left in the next step, it gets a stay and then A-B a leave.
    std::vector<Overlap> previous = std::move(overlaps_);
    overlaps_ = now;
    auto before = keys(previous);
    auto after = keys(now);
    for (const Overlap& p : now) send(p, std::binary_search(before.begin(), before.end(), p.key()) ? 1 : 0);
    for (const Overlap& p : previous)
        if (!std::binary_search(after.begin(), after.end(), p.key())) send(p, 2);  // a gone collider: no exit
}

void Runtime::frame(float unscaledDelta) {
    DUSTLINE_ASSERT(phase_ == Phase::Idle, "a frame never starts inside another frame or a scene build");
    DUSTLINE_ASSERT(handles_.onOwnThread(), "frames run on the thread that made the runtime");
    {
        // The scope must close before the flush below: in any phase but Idle that would neither
        // sweep nor load.
        PhaseScope inFrame(*this, Phase::InFrame);
        runFrame(unscaledDelta);
    }
    // end of frame: destruction, then the scene load
    flush();
    // what this frame changed in the saved progress is on the disk before the next frame:
    // a game killed now loses nothing; a failure reaches the log and the player's notice
    if (prefs_.changedSinceSave()) (void)prefs_.save();
}

void Runtime::runFrame(float unscaledDelta) {
    applyInput();

    // NaN, infinite and negative lengths count as 0, and a long stall is cut to maxDelta.
    float dt = std::isfinite(unscaledDelta) ? std::clamp(unscaledDelta, 0.0f, Time::maxDelta) : 0.0f;
    time_.unscaledDelta = dt;
    time_.delta = dt * time_.timeScale;
    time_.time += time_.delta;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    mainThread_.runPending();
    startPending();

    fixedAccumulator_ += time_.delta;
    int steps = 0;
    // With a fixedDelta of 0.02, say, a frame of 0.05 runs two steps and leaves 0.01 for the next.
    // The small slack keeps rounding from putting a step off by a frame.
    while (fixedAccumulator_ >= Time::fixedDelta - 1e-7 && steps < 64) {
        fixedStep();
        fixedAccumulator_ -= Time::fixedDelta;
        ++steps;
    }
    // At the limit the backlog is dropped; otherwise slow steps would pile up more steps for each
    // frame to come.
    if (steps == 64) fixedAccumulator_ = 0.0;

    eachComponent([](Component& c) {
        if (c.started_) c.onUpdate();
    });
    runCalls();
    runRoutines();
    eachComponent([](Component& c) {
        if (c.started_) c.onAfterUpdate();
    });
    particles_.update(*this, time_.delta);
    if (draw) draw(*this);
}

// Takes every destroyed object out of its scene first and only then tells its components,
// so that onDestroy may destroy or copy objects while the sweep runs: those are swept by the
// next round of the flush.
void Runtime::sweepDestroyed() {
    // Cleared first, so a destroy() from an onDestroy sets it again and flush() goes round once
    // more.
    pending_.sweep = false;
    std::vector<std::unique_ptr<SceneObject>> doomed;
    std::function<void(std::vector<std::unique_ptr<SceneObject>>&)> detach =
        [&](std::vector<std::unique_ptr<SceneObject>>& list) {
            for (auto it = list.begin(); it != list.end();) {
                // A destroyed object leaves with its whole subtree, so the search goes down
                // through live ones alone.
                if ((*it)->destroyed_) {
                    doomed.push_back(std::move(*it));
                    it = list.erase(it);
                } else {
                    detach((*it)->children_);
                    ++it;
                }
            }
        };
    detach(active_->roots_);
    detach(persistent_->roots_);
    // The objects are freed when doomed goes out of scope, after the last onDestroy, so the hooks
    // can still read one another's objects.
    for (auto& o : doomed)
        o->forEachSelfAndChildren([](SceneObject& x) {
            for (std::size_t i = 0; i < x.components_.size(); ++i)
                if (x.components_[i]->created_) x.components_[i]->onDestroy();
        });
    structureChanged();
}

}  // namespace engine
