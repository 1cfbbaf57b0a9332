#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// Slot index + generation; index 0 is the empty handle.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle a, Handle b) = default;
    friend bool operator<(Handle a, Handle b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

// Every live object and component has a slot here. A handle whose target is gone reads as
// empty, so a link that outlives its target can never reach freed memory. Only the frame
// loop's thread touches it.
class HandleTable {
public:
    static Handle add(SceneObject* object);
    static Handle add(Component* component);
    static void remove(Handle h);
    static SceneObject* object(Handle h);
    static Component* component(Handle h);
    static std::size_t liveCount();

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
        bool isComponent = false;
    };
    static Handle add(void* target, bool isComponent);
    static Slot* slot(Handle h);
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

// A link to an object or a component. Empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, links are assigned from pointers
        if (target) handle_ = target->handle();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    T* get() const {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return HandleTable::object(handle_);
        } else {
            return static_cast<T*>(HandleTable::component(handle_));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }
    // For template copies, which point links into the copy.
    Handle& handleRef() { return handle_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    Handle handle_;
};

}  // namespace engine
