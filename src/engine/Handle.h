#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Assert.h"

namespace engine {

class Component;
class SceneObject;

// The runtime that made it, slot index + generation; index 0 is the empty handle.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t runtime = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle a, Handle b) = default;
    friend bool operator<(Handle a, Handle b) {
        if (a.runtime != b.runtime) return a.runtime < b.runtime;
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

// Every live object and component of one runtime has a slot here. A handle whose target is
// gone reads as empty, so a link that outlives its target can never reach freed memory. A
// handle names the table it came from, so two runtimes in one process never see each other's
// objects. Only the thread that made the table touches it.
class HandleTable {
public:
    HandleTable();
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    Handle add(SceneObject* object);
    Handle add(Component* component);
    // These go through the table that the handle names; one that is gone resolves to nothing.
    static void remove(Handle h);
    static SceneObject* object(Handle h);
    static Component* component(Handle h);

    bool onOwnThread() const { return std::this_thread::get_id() == thread_; }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
        bool isComponent = false;
    };
    Handle add(void* target, bool isComponent);
    static HandleTable* owner(Handle h);
    static Slot* slot(Handle h);

    std::uint32_t id_ = 0;
    std::thread::id thread_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

namespace detail {
#if DUSTLINE_CHECKS
// Set only while a check makes a component: where each link it holds sits, so that a link
// its type does not describe is found.
inline thread_local std::vector<const void*>* linkPlaces = nullptr;
inline void noteLinkPlace(const void* place) {
    if (linkPlaces) linkPlaces->push_back(place);
}
#else
inline void noteLinkPlace(const void*) {}
#endif
}  // namespace detail

// A link to an object or a component. Empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() { detail::noteLinkPlace(this); }
    Ref(std::nullptr_t) { detail::noteLinkPlace(this); }
    Ref(T* target) {  // NOLINT: implicit on purpose, links are assigned from pointers
        detail::noteLinkPlace(this);
        if (target) handle_ = target->handle();
    }
    Ref(const Ref& other) : handle_(other.handle_) { detail::noteLinkPlace(this); }
    Ref& operator=(const Ref&) = default;
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {
        detail::noteLinkPlace(this);
    }

    T* get() const {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return HandleTable::object(handle_);
        } else {
            Component* c = HandleTable::component(handle_);
            // a wrong remap in a template copy would point a link at another type
            DUSTLINE_ASSERT(!c || dynamic_cast<T*>(c), "a link points at a component of another type");
            return static_cast<T*>(c);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }
    // For template copies, which point links into the copy.
    Handle& handleRef() { return handle_; }
    // Two links to different targets differ even after both are gone.
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    // Against a pointer, what the link reaches now counts: a dead link equals nullptr.
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    Handle handle_;
};

// A list of links, as a component member (described with Describe::links).
template <class T>
class Links : public std::vector<Ref<T>> {
public:
    using Base = std::vector<Ref<T>>;
    using Base::Base;
    using Base::operator=;
    Links() { detail::noteLinkPlace(this); }
    Links(const Links& other) : Base(other) { detail::noteLinkPlace(this); }
    Links(Base list) : Base(std::move(list)) { detail::noteLinkPlace(this); }  // NOLINT: implicit
    Links& operator=(const Links&) = default;
};

}  // namespace engine
