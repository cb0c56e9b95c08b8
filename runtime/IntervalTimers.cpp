#include "runtime/IntervalTimers.h"

#include <algorithm>
#include <cmath>

#include "runtime/Player.h"

namespace rt {

int IntervalTimers::add(Listener callback, double delayMs, std::int64_t now) {
    // A zero, negative or missing delay would fire without end inside one check; one millisecond is
    // the shortest rhythm the clock can tell apart.
    double delay = std::isfinite(delayMs) && delayMs >= 1 ? delayMs : 1;
    int id = nextId_++;
    timers_.push_back({id, delay, now, std::move(callback)});
    return id;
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
        if (it == timers_.end() || now < it->due()) continue;  // stopped meanwhile, or not yet due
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
    for (const Timer& t : timers_)
        if (t.delay < shorterThan && (!earliest || t.due() < *earliest)) earliest = t.due();
    return earliest;
}

}  // namespace rt
