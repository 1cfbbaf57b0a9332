/*
 * Runs the enable hooks, named operations and event listeners of components. Delayed calls and
 * routines are passed on to the runtime, reached through the owning object, so they need a
 * component that is attached to one.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

Component::~Component() { HandleTable::remove(handle_); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    if (object_) object_->runtime().structureChanged();
    bool was = isActiveAndEnabled();
    enabled_ = on;
    bool now = isActiveAndEnabled();
    // Hooks run only when the effective state flips, after the flag is set; under an inactive
    // object just the flag changes.
    if (was && !now) onDisable();
    if (!was && now) onEnable();
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->runtime(); }

void Component::callAfter(std::string_view op, float seconds) { runtime().scheduleCall(*this, op, seconds); }

bool Component::invoke(std::string_view op) {
    const auto* fn = type().find(op);
    if (!fn) {
        log::error("No operation " + std::string(op) + " on " + type().name);
        return false;
    }
    (*fn)(*this);
    return true;
}

void Component::startRoutine(Routine routine) {
    if (routine.done()) return;
    runtime().addRoutine(*this, std::move(routine));
}

void Event::bindOp(Component& target, std::string op) {
    // The name is looked up at each call, so a wrong one logs an error then, not when bound.
    listeners_.push_back({target.handle(), [op](Component* c) { c->invoke(op); }});
}

void Event::invoke() const {
    auto copy = listeners_;  // a listener may rebind the event
    for (const auto& l : copy) {
        // An empty handle marks a free function, which runs without a component.
        if (!l.target) {
            l.fn(nullptr);
        } else if (Component* c = HandleTable::component(l.target)) {
            l.fn(c);
        }
    }
}

}  // namespace engine
