#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class BoxCollider;
class Runtime;
class Scene;
class SceneObject;
class Component;

class Event;
template <class Self>
class Describe;

// A value a component shows to the script runner's dump.
using Value = std::variant<bool, int, float, std::string>;

// Called for every link a component holds, so that template copies can point their links
// into the copy.
using RefVisitor = std::function<void(Handle&)>;

// What the runtime knows of a component type. All of it comes from the class's describe().
struct ComponentType {
    struct Operation {
        std::string name;
        std::function<void(Component&)> run;
    };
    struct Link {
        std::string name;
        std::function<void(Component&, const RefVisitor&)> visit;  // empty: a copy starts without
        // The bytes of the member in a component, for the check that every link is described.
        std::function<std::pair<const void*, std::size_t>(const Component&)> place;
        // Points the link (a list: two entries; an event: a listener on the component itself) at
        // `target`, for the checks that run over every registered type.
        std::function<void(Component&, Handle target)> aim;
    };
    struct Field {
        std::string name;
        std::function<Value(const Component&)> read;
    };

    std::string name;
    std::vector<Operation> operations;
    std::vector<Link> links;
    std::vector<Field> values;

    const std::function<void(Component&)>* find(std::string_view op) const {
        for (const auto& o : operations)
            if (o.name == op) return &o.run;
        return nullptr;
    }
    void eachRef(Component& c, const RefVisitor& visit) const {
        for (const auto& l : links)
            if (l.visit) l.visit(c, visit);
    }
};

// The type of component class T, made once from T::describe.
template <class T>
const ComponentType& typeOf() {
    static const ComponentType type = [] {
        ComponentType made;
        Describe<T> d(made);
        T::describe(d);
        return made;
    }();
    return type;
}

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual const ComponentType& type() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;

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
// with `static void describe(engine::Describe<LapCounter>& d)`.
template <class Self, class Base = Component>
class ComponentOf : public Base {
public:
    static const ComponentType& componentType() { return typeOf<Self>(); }
    const ComponentType& type() const override { return typeOf<Self>(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// Listeners of a button or a callback list. A listener bound to a component is skipped once
// that component is gone, and follows a template copy into the copy.
class Event {
public:
    Event() { detail::noteLinkPlace(this); }
    Event(const Event& other) : listeners_(other.listeners_) { detail::noteLinkPlace(this); }
    Event& operator=(const Event&) = default;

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
    // Runs `fn` while `target` lives.
    void add(Component& target, std::function<void()> fn) {
        listeners_.push_back({target.handle(), [fn](Component*) { fn(); }});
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

// A component class describes itself once, in `static void describe(Describe<Self>& d)`;
// the runtime takes from it what template copies, delayed calls, bindings and the dump need:
//
//     void LapCounter::describe(engine::Describe<LapCounter>& d) {
//         d.name("LapCounter");
//         d.link("Laptext", &LapCounter::Laptext);                        // a Ref<T>
//         d.links("FinishPositionTime", &LapCounter::FinishPositionTime); // a Links<T>
//         d.value("timer", &LapCounter::timer);                           // shown by the dump
//         d.op("Laps", &LapCounter::Laps);                                // callable by name
//     }
//
// Every Ref, Links and Event member must be described (as link, links, event, or notCopied
// for one whose copy starts empty): a template copy points only described links into the copy,
// and a registry test fails on a component that holds an undescribed one. Each layer lists its
// types in its registerComponents(Registry&).
template <class Self>
class Describe {
public:
    explicit Describe(ComponentType& type) : type_(type) {}

    void name(std::string typeName) { type_.name = std::move(typeName); }

    template <class T, class Owner>
    void link(std::string name, Ref<T> Owner::*member) {
        addLink(
            std::move(name), member,
            [member](Component& c, const RefVisitor& visit) { visit((self(c).*member).handleRef()); },
            [member](Component& c, Handle target) { (self(c).*member).setHandle(target); });
    }
    template <class T, class Owner>
    void links(std::string name, Links<T> Owner::*member) {
        addLink(
            std::move(name), member,
            [member](Component& c, const RefVisitor& visit) {
                for (auto& r : self(c).*member) visit(r.handleRef());
            },
            [member](Component& c, Handle target) {
                Ref<T> r;
                r.setHandle(target);
                self(c).*member = {r, r};
            });
    }
    template <class Owner>
    void event(std::string name, Event Owner::*member) {
        addLink(
            std::move(name), member,
            [member](Component& c, const RefVisitor& visit) { (self(c).*member).eachRef(visit); },
            [member](Component& c, Handle) { (self(c).*member).add(c, [] {}); });
    }
    // A member holding links that a copy deliberately starts without.
    template <class M, class Owner>
    void notCopied(std::string name, M Owner::*member) {
        addLink(std::move(name), member, nullptr, nullptr);
    }

    template <class V, class Owner>
    void value(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, Self>);
        type_.values.push_back({std::move(name), [member](const Component& c) {
                                    return Value(static_cast<const Self&>(c).*member);
                                }});
    }
    template <class V, class Owner>
    void value(std::string name, V (Owner::*getter)() const) {
        static_assert(std::is_base_of_v<Owner, Self>);
        type_.values.push_back({std::move(name), [getter](const Component& c) {
                                    return Value((static_cast<const Self&>(c).*getter)());
                                }});
    }

    template <class Owner>
    void op(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, Self>);
        type_.operations.push_back({std::move(name), [method](Component& c) { (self(c).*method)(); }});
    }

private:
    static Self& self(Component& c) { return static_cast<Self&>(c); }
    template <class M, class Owner, class Visit, class Aim>
    void addLink(std::string name, M Owner::*member, Visit visit, Aim aim) {
        static_assert(std::is_base_of_v<Owner, Self>);
        type_.links.push_back({std::move(name), std::move(visit),
                               [member](const Component& c) {
                                   const M& m = static_cast<const Self&>(c).*member;
                                   return std::pair<const void*, std::size_t>(&m, sizeof(M));
                               },
                               std::move(aim)});
    }

    ComponentType& type_;
};

}  // namespace engine
