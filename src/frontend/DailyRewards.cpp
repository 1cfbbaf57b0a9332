#include "frontend/DailyRewards.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "state/Keys.h"

namespace frontend {

using namespace std::chrono;

LocalDateTime LocalDateTime::from(const engine::LocalTime& t) {
    return {floor<Ticks>(t.utc), t.offsetMinutes};
}

LocalDateTime LocalDateTime::min() { return {sys_days(year(1) / January / 1), 0}; }

std::string formatRoundTrip(const LocalDateTime& t) {
    auto local = t.utc + minutes(t.offsetMinutes);
    auto day = floor<days>(local);
    year_month_day ymd(day);
    hh_mm_ss<Ticks> tod(local - day);
    int offset = std::abs(t.offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02d:%02d",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(tod.hours().count()),
                  static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()),
                  static_cast<long long>(tod.subseconds().count()), t.offsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

namespace {

// Digits [from, from + count) of `s` as a number; false when any is not a digit.
bool digits(const std::string& s, std::size_t from, std::size_t count, long long& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<LocalDateTime> parseRoundTrip(const std::string& s) {
    // yyyy-MM-ddTHH:mm:ss.fffffff then +hh:mm, -hh:mm or Z
    if (s.size() != 33 && s.size() != 28) return std::nullopt;
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != '.')
        return std::nullopt;
    long long y, mo, d, h, mi, sec, frac;
    if (!digits(s, 0, 4, y) || !digits(s, 5, 2, mo) || !digits(s, 8, 2, d) || !digits(s, 11, 2, h) ||
        !digits(s, 14, 2, mi) || !digits(s, 17, 2, sec) || !digits(s, 20, 7, frac))
        return std::nullopt;
    int offset = 0;
    if (s.size() == 28) {
        if (s[27] != 'Z') return std::nullopt;
    } else {
        long long oh, om;
        if ((s[27] != '+' && s[27] != '-') || s[30] != ':' || !digits(s, 28, 2, oh) || !digits(s, 31, 2, om))
            return std::nullopt;
        if (om >= 60 || oh * 60 + om > 14 * 60) return std::nullopt;
        offset = static_cast<int>(oh * 60 + om) * (s[27] == '-' ? -1 : 1);
    }
    year_month_day ymd{year(static_cast<int>(y)), month(static_cast<unsigned>(mo)),
                       day(static_cast<unsigned>(d))};
    if (y < 1 || !ymd.ok() || h >= 24 || mi >= 60 || sec >= 60) return std::nullopt;
    auto local = sys_days(ymd) + hours(h) + minutes(mi) + seconds(sec) + Ticks(frac);
    return LocalDateTime{local - minutes(offset), offset};
}

void DayEvent::unbind(const engine::Component& target) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.target == target.handle(); });
}

void DayEvent::invoke(int day) const {
    // A listener may unbind itself or others while the list runs.
    auto copy = listeners_;
    for (const auto& l : copy)
        if (auto* c = engine::HandleTable::component(l.target)) l.fn(*c, day);
}

void DailyRewards::describe(engine::Describe<DailyRewards>& d) {
    d.name("DailyRewards");
    d.op("Initialize", &DailyRewards::Initialize);
    d.op("CheckRewards", &DailyRewards::CheckRewards);
    d.op("Reset", &DailyRewards::Reset);
}

DailyRewards& DailyRewards::instance(engine::Runtime& runtime) {
    if (DailyRewards* current = _instance.get()) return *current;
    DailyRewards* found = runtime.findFirst<DailyRewards>();
    if (!found) {
        // Not drawn and not part of any scene's content: it only keeps the clock.
        engine::SceneObject& holder = runtime.persistentScene().create("DailyRewards");
        found = &holder.add<DailyRewards>();
    }
    _instance = found;
    return *found;
}

DailyRewards* DailyRewards::existing() { return _instance.get(); }

void DailyRewards::onCreate() {
    runtime().markSurvive(object());
    if (!_instance || _instance.get() == this) {
        _instance = this;
    } else {
        // A reloaded scene brought a second clock; the first keeps the time.
        runtime().destroy(object());
    }
}

void DailyRewards::onUpdate() { followDevice(); }

// The clock moves as the device's clock moves, so "Return in" is exact at any frame rate, while
// paused and after a spell in the background; a shift made by the testing buttons is kept.
void DailyRewards::followDevice() {
    if (!isInitialized) return;
    LocalDateTime device = LocalDateTime::from(runtime().platform().localNow());
    timer.utc += device.utc - deviceSeen_;
    timer.offsetMinutes = device.offsetMinutes;
    deviceSeen_ = device.utc;
}

void DailyRewards::Initialize() {
    timer = LocalDateTime::from(runtime().platform().localNow());
    deviceSeen_ = timer.utc;
    isInitialized = true;
}

void DailyRewards::CheckRewards() {
    if (!isInitialized) Initialize();
    engine::PreferenceStore& prefs = runtime().prefs();
    std::string stored = prefs.getString(state::keys::LastRewardTime);
    lastReward = prefs.getInt(state::keys::LastReward);
    if (stored.empty()) {
        availableReward = 1;
        return;
    }
    std::optional<LocalDateTime> parsed = parseRoundTrip(stored);
    if (!parsed) {
        // Never written so by the game; rather than stop, start the cycle again.
        engine::log::error("LastRewardTime \"" + stored +
                           "\" is not a date-time of the form yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm; "
                           "the daily prize starts again at day 1");
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *parsed;

    double h = duration<double, std::ratio<3600>>(timer.utc - lastRewardTime.utc).count();
    engine::log::info("Last claim was " + std::to_string(static_cast<long long>(std::trunc(h))) +
                      " hours ago.");
    auto wholeDays = static_cast<long long>(std::trunc(std::abs(h) / 24.0));
    const int cycle = static_cast<int>(rewards.size());
    if (wholeDays == 0) {
        availableReward = 0;
    } else if (wholeDays == 1) {
        // Also past the end, for the prize list may have been shortened since the last claim,
        // and below day 1, which no claim writes: either would leave no day to claim.
        if (lastReward >= cycle || lastReward < 1) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            engine::log::info("Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        engine::log::info("Prize reset ");
    }
}

int DailyRewards::prizeOf(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return 0;
    return rewards[static_cast<std::size_t>(day - 1)];
}

void DailyRewards::ClaimPrize(int day) {
    // Day 0 means nothing is due: claiming it would restamp the last claim and break the streak.
    if (availableReward >= 1 && day == availableReward) {
        if (day > static_cast<int>(rewards.size()))
            engine::log::error("No prize is set for day " + std::to_string(day) + "; it pays 0 coins");
        onClaimPrize.invoke(day);
        engine::log::info("Reward [" + std::to_string(prizeOf(day)) + "] Claimed!");
        engine::PreferenceStore& prefs = runtime().prefs();
        prefs.setInt(state::keys::LastReward, availableReward);
        prefs.setString(state::keys::LastRewardTime, formatRoundTrip(timer));
    } else if (lastReward < day) {
        engine::log::info("Cannot Claim this reward! Can only claim reward #" +
                          std::to_string(availableReward));
    } else {
        onPrizeAlreadyClaimed.invoke(day);
        engine::log::info("Reward already claimed. Try again tomorrow");
    }
    CheckRewards();
}

void DailyRewards::Reset() {
    engine::PreferenceStore& prefs = runtime().prefs();
    prefs.deleteKey(state::keys::LastReward);
    prefs.deleteKey(state::keys::LastRewardTime);
}

}  // namespace frontend
