/*
 * Resolves handles to live objects and components through per-runtime tables. A table claims a
 * place in a shared array under its id, and the handles it gives out carry that id with a slot
 * index and generation. The static lookups go from handle to table to slot and yield null if any
 * of the three no longer matches. The mutex covers claiming and leaving a place; lookups load the
 * atomic pointer without it.
 */
#include "engine/Handle.h"

#include <array>
#include <atomic>
#include <mutex>

#include "engine/Log.h"

namespace engine {

namespace {

// The live tables, each in the place its id picks. Ids are never reused, so a handle kept
// from a runtime that is gone cannot resolve in a later one that took over its place.
constexpr std::size_t tablePlaces = 64;
std::array<std::atomic<HandleTable*>, tablePlaces> liveTables{};
std::mutex tablesMutex;
std::uint32_t lastTableId = 0;

}  // namespace

HandleTable::HandleTable() : thread_(std::this_thread::get_id()), slots_(1) {  // slot 0 stays empty
    std::lock_guard lock(tablesMutex);
    for (std::size_t tries = 0; tries < tablePlaces; ++tries) {
        std::uint32_t id = ++lastTableId;
        // Id 0 is skipped when the counter wraps, as it marks a table without a place.
        if (id == 0) id = ++lastTableId;
        std::atomic<HandleTable*>& place = liveTables[id % tablePlaces];
        if (place.load() == nullptr) {
            id_ = id;
            place.store(this);
            return;
        }
    }
    log::error("More than 64 runtimes at once: this one's links resolve to nothing");
}

HandleTable::~HandleTable() {
    // A table without a place must stop here: 0 % 64 is place 0, which may belong to the table
    // with id 64.
    if (id_ == 0) return;
    std::lock_guard lock(tablesMutex);
    liveTables[id_ % tablePlaces].store(nullptr);
}

Handle HandleTable::add(void* target, bool isComponent) {
    DUSTLINE_ASSERT(onOwnThread(), "objects are made and destroyed on their runtime's frame-loop thread");
    std::uint32_t index;
    if (!free_.empty()) {
        // A reused slot keeps the generation that `remove` raised, so handles to its earlier
        // target stay dead.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].target = target;
    slots_[index].isComponent = isComponent;
    return Handle{index, slots_[index].generation, id_};
}

Handle HandleTable::add(SceneObject* object) { return add(object, false); }
Handle HandleTable::add(Component* component) { return add(component, true); }

HandleTable* HandleTable::owner(Handle h) {
    if (h.runtime == 0) return nullptr;
    HandleTable* table = liveTables[h.runtime % tablePlaces].load(std::memory_order_acquire);
    // Ids 1 and 65 share place 1, so the id is compared as well as the place.
    return table && table->id_ == h.runtime ? table : nullptr;
}

HandleTable::Slot* HandleTable::slot(Handle h) {
    HandleTable* table = owner(h);
    if (!table || h.index == 0 || h.index >= table->slots_.size()) return nullptr;
    Slot& sl = table->slots_[h.index];
    if (sl.generation != h.generation || !sl.target) return nullptr;
    return &sl;
}

void HandleTable::remove(Handle h) {
    Slot* sl = slot(h);
    // A second remove of the same handle ends here, so an index cannot enter the free list twice.
    if (!sl) return;
    HandleTable& table = *owner(h);
    DUSTLINE_ASSERT(table.onOwnThread(),
                    "objects are made and destroyed on their runtime's frame-loop thread");
    sl->target = nullptr;
    // After slot 5 is freed at generation 1 it holds 2, and an old handle {5, 1} no longer
    // matches.
    ++sl->generation;
    if (sl->generation == 0) sl->generation = 1;
    table.free_.push_back(h.index);
}

SceneObject* HandleTable::object(Handle h) {
    Slot* sl = slot(h);
    // The kind is checked before the cast, since `target` is a void pointer and a component's
    // handle must not come back as an object.
    return sl && !sl->isComponent ? static_cast<SceneObject*>(sl->target) : nullptr;
}

Component* HandleTable::component(Handle h) {
    Slot* sl = slot(h);
    return sl && sl->isComponent ? static_cast<Component*>(sl->target) : nullptr;
}

}  // namespace engine
