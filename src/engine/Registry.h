#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

// The game's component types, each layer listing its own in registerComponents(Registry&),
// and the class-level values the game keeps from scene to scene.
class Registry {
public:
    struct Entry {
        const ComponentType* type;
        std::function<std::unique_ptr<Component>()> make;
        std::size_t size;  // of the whole object: the check that every link is described
    };
    struct SharedValue {
        std::string name;  // "Class.member"
        std::function<Value()> read;
        std::function<void()> reset;
    };

    template <class T>
    void add() {
        entries_.push_back(
            {&typeOf<T>(), [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, sizeof(T)});
    }
    // A class-level value. Each starts at zero (its type's empty value) when the app starts,
    // which resetShared() brings back.
    template <class V>
    void shared(std::string name, V* value) {
        shared_.push_back({std::move(name), [value] { return Value(*value); }, [value] { *value = V{}; }});
    }

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(std::string_view typeName) const {
        for (const Entry& e : entries_)
            if (e.type->name == typeName) return &e;
        return nullptr;
    }
    const std::vector<SharedValue>& sharedValues() const { return shared_; }
    void resetShared() const {
        for (const SharedValue& v : shared_) v.reset();
    }

private:
    std::vector<Entry> entries_;
    std::vector<SharedValue> shared_;
};

}  // namespace engine
