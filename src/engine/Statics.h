#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using StaticValue = std::variant<bool, int, float, std::string>;

// The class-level values the game keeps across scenes, by "Class.member", for the script
// runner's dump.
class Statics {
public:
    void add(std::string name, std::function<StaticValue()> read) {
        entries_.push_back({std::move(name), std::move(read)});
    }
    struct Entry {
        std::string name;
        std::function<StaticValue()> read;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
