#include "runtime/IntervalTimers.h"

#include <algorithm>
#include <cmath>

#include "runtime/Player.h"

namespace rt {

int IntervalTimers::add(Listener callback, double delayMs, std::int64_t now) {
    // A zero, negative or missing delay would fire without end inside one check; one millisecond is
    // the shortest rhythm the clock can tell apart. Infinity stays: it is past any clock.
    double delay = delayMs >= 1 ? delayMs : 1;
    int id = nextId_++;
    timers_.push_back({id, delay, now, std::move(callback)});
    return id;
}

std::optional<std::int64_t> IntervalTimers::Timer::due() const {
    // 2^63: the first whole number a 64-bit clock cannot hold; converting it or more is undefined.
    constexpr double kPastTheClock = 9223372036854775808.0;
    const double at = std::floor(static_cast<double>(last) + delay);
    if (!(at < kPastTheClock)) return std::nullopt;
    return static_cast<std::int64_t>(at);
}

void IntervalTimers::clear(Value id) {
    double n = id.toNumber();
    std::erase_if(timers_, [&](const Timer& t) { return t.id == n; });
}

void IntervalTimers::fireDue(std::int64_t now, std::optional<int> shorterThan, Player& player) {
    std::vector<int> ids;
    for (const Timer& t : timers_)
        if (!shorterThan || t.delay < *shorterThan) ids.push_back(t.id);
    for (int id : ids) {
        auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;  // stopped meanwhile
        if (std::optional<std::int64_t> due = it->due(); !due || now < *due) continue;
        if (it->callback.life.expired()) {
            timers_.erase(it);  // its clip is gone
            continue;
        }
        it->last = now;
        std::function<void()> call = it->callback.call;  // the callback may stop its own timer
        player.runGuarded("interval timer", call);
    }
}

std::optional<std::int64_t> IntervalTimers::nextDue(int shorterThan) const {
    std::optional<std::int64_t> earliest;
    for (const Timer& t : timers_) {
        if (!(t.delay < shorterThan)) continue;
        if (std::optional<std::int64_t> due = t.due(); due && (!earliest || *due < *earliest)) earliest = due;
    }
    return earliest;
}

}  // namespace rt
