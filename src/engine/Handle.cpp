#include "engine/Handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty
    return s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

Handle HandleTable::add(void* target, bool isComponent) {
    auto& s = slots();
    std::uint32_t index;
    if (!freeList().empty()) {
        index = freeList().back();
        freeList().pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].target = target;
    s[index].isComponent = isComponent;
    return Handle{index, s[index].generation};
}

Handle HandleTable::add(SceneObject* object) { return add(object, false); }
Handle HandleTable::add(Component* component) { return add(component, true); }

HandleTable::Slot* HandleTable::slot(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size()) return nullptr;
    Slot& sl = s[h.index];
    if (sl.generation != h.generation || !sl.target) return nullptr;
    return &sl;
}

void HandleTable::remove(Handle h) {
    Slot* sl = slot(h);
    if (!sl) return;
    sl->target = nullptr;
    ++sl->generation;
    if (sl->generation == 0) sl->generation = 1;
    freeList().push_back(h.index);
}

SceneObject* HandleTable::object(Handle h) {
    Slot* sl = slot(h);
    return sl && !sl->isComponent ? static_cast<SceneObject*>(sl->target) : nullptr;
}

Component* HandleTable::component(Handle h) {
    Slot* sl = slot(h);
    return sl && sl->isComponent ? static_cast<Component*>(sl->target) : nullptr;
}

std::size_t HandleTable::liveCount() { return slots().size() - 1 - freeList().size(); }

}  // namespace engine
