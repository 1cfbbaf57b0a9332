#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class BoxCollider;
class Runtime;
class Scene;
class SceneObject;
class Component;

// A component type's name and its operations callable by name (delayed calls, bindings).
struct ComponentType {
    std::string name;
    std::vector<std::pair<std::string, std::function<void(Component&)>>> operations;

    const std::function<void(Component&)>* find(std::string_view op) const {
        for (const auto& [n, f] : operations)
            if (n == op) return &f;
        return nullptr;
    }
};

template <class T>
ComponentType makeType(std::string name,
                       std::initializer_list<std::pair<const char*, void (T::*)()>> ops = {}) {
    ComponentType t{std::move(name), {}};
    for (const auto& [n, m] : ops) {
        auto method = m;
        t.operations.emplace_back(n, [method](Component& c) { (static_cast<T&>(c).*method)(); });
    }
    return t;
}

// Called for every link a component holds, so that template copies can point their links
// into the copy.
using RefVisitor = std::function<void(Handle&)>;

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual const ComponentType& type() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void eachRef(const RefVisitor&) {}

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onAfterUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onTriggerEnter(BoxCollider&) {}
    virtual void onTriggerStay(BoxCollider&) {}
    virtual void onTriggerLeave(BoxCollider&) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Runtime& runtime() const;
    Handle handle() const { return handle_; }
    bool started() const { return started_; }

    // Calls the operation `op` of this component after `seconds` of scaled time.
    void callAfter(std::string_view op, float seconds);
    // Runs the named operation now; false (and an error in the log) when there is none.
    bool invoke(std::string_view op);
    void startRoutine(Routine routine);

    template <class T>
    T* get() const;

private:
    friend class SceneObject;
    friend class Runtime;
    SceneObject* object_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool started_ = false;
    bool created_ = false;
};

// Gives a component class its type and copy: `class LapCounter : public ComponentOf<LapCounter>`
// with `static const ComponentType& componentType()`.
template <class Self, class Base = Component>
class ComponentOf : public Base {
public:
    const ComponentType& type() const override { return Self::componentType(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// Listeners of a button or a callback list. A listener bound to a component is skipped once
// that component is gone, and follows a template copy into the copy.
class Event {
public:
    template <class T>
    void bind(T& target, void (T::*method)()) {
        listeners_.push_back({target.handle(), [method](Component* c) { (static_cast<T*>(c)->*method)(); }});
    }
    template <class T, class F>
    void bindFn(T& target, F fn) {
        listeners_.push_back({target.handle(), [fn](Component* c) { fn(*static_cast<T*>(c)); }});
    }
    // Calls the named operation of `target`.
    void bindOp(Component& target, std::string op);
    void add(std::function<void()> fn) {
        listeners_.push_back({Handle{}, [fn](Component*) { fn(); }});
    }
    void clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }
    void invoke() const;
    void eachRef(const RefVisitor& visit) {
        for (auto& l : listeners_) visit(l.target);
    }

private:
    struct Listener {
        Handle target;
        std::function<void(Component*)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
