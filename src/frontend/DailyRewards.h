#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Runtime;
struct LocalTime;
}  // namespace engine

namespace frontend {

// 100-nanosecond ticks: the resolution of the stored claim time.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A moment and the local clock's offset from UTC at that moment.
struct LocalDateTime {
    std::chrono::sys_time<Ticks> utc{};
    int offsetMinutes = 0;

    static LocalDateTime from(const engine::LocalTime& t);
    // 0001-01-01T00:00:00, the earliest moment the text form can hold.
    static LocalDateTime min();
};

// Round-trip text: yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm in local time, culture-neutral.
std::string formatRoundTrip(const LocalDateTime& t);
// Reads exactly that form back ("Z" is taken as +00:00); empty when the text is not one.
[[nodiscard]] std::optional<LocalDateTime> parseRoundTrip(const std::string& text);

// Listeners taking a day number; a listener whose component is gone is skipped.
class DayEvent {
public:
    template <class T>
    void bind(T& target, void (T::*method)(int)) {
        listeners_.push_back({target.handle(), [method](engine::Component& c, int day) {
                                  (static_cast<T&>(c).*method)(day);
                              }});
    }
    void unbind(const engine::Component& target);
    void invoke(int day) const;
    std::size_t size() const { return listeners_.size(); }

private:
    struct Listener {
        engine::Handle target;
        std::function<void(engine::Component&, int)> fn;
    };
    std::vector<Listener> listeners_;
};

// The daily prize clock and rules. One lives for the whole run and survives scene loads;
// the panel reaches it through `instance`.
class DailyRewards : public engine::ComponentOf<DailyRewards> {
public:
    static void describe(engine::Describe<DailyRewards>& d);

    // The one clock of the run: the current one, else the first found, else a new one on
    // a hidden object.
    static DailyRewards& instance(engine::Runtime& runtime);
    // The current one without creating any (for components that are going away).
    static DailyRewards* existing();

    std::vector<int> rewards;
    LocalDateTime timer;
    LocalDateTime lastRewardTime = LocalDateTime::min();
    int availableReward = 0;
    int lastReward = 0;
    DayEvent onClaimPrize;
    DayEvent onPrizeAlreadyClaimed;
    bool isInitialized = false;

    void Initialize();
    void CheckRewards();
    void ClaimPrize(int day);
    void Reset();
    // Brings `timer` up to the device's clock; readers call it too, whatever the update order.
    void followDevice();
    // Prize of `day`; 0 for a day the prize list does not reach.
    int prizeOf(int day) const;

    void onCreate() override;
    void onUpdate() override;

private:
    static inline engine::Ref<DailyRewards> _instance;
    // The device's clock as the last frame read it.
    std::chrono::sys_time<Ticks> deviceSeen_{};
};

}  // namespace frontend
