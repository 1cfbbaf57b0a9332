#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace adnet {

// Listeners of an ad event. Ad networks raise their events on their own threads, so the
// list is guarded, and listeners run under the guard: once `unsubscribe` has returned, the
// listener is never called again. A listener must not subscribe or unsubscribe itself.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    int subscribe(Listener listener) {
        std::lock_guard<std::mutex> lock(mutex_);
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void unsubscribe(int id) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void raise(Args... args) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& l : listeners_) l.second(args...);
    }
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return listeners_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace adnet
