#pragma once

#include <cstddef>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

// The screens' widgets come from scene files, where a list may be shorter than the truck or
// level list and a link may be empty: a missing widget is simply not there.
namespace frontend {

inline engine::SceneObject* entry(const std::vector<engine::Ref<engine::SceneObject>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

inline void show(engine::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

template <class T>
void enable(const engine::Ref<T>& c, bool on) {
    if (auto* p = c.get()) p->setEnabled(on);
}

}  // namespace frontend
