#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Events.h"
#include "runtime/Value.h"

namespace rt {

class Player;

// The running interval timers. A timer is due when the clock reaches floor(last firing + delay); the
// next interval counts from the moment it fired, so a late firing shifts the rhythm instead of
// catching up in a burst. A firing time past the clock's 64-bit range never comes: such a timer runs
// but never fires.
class IntervalTimers {
public:
    // Returns the new timer's id: positive, never reused in a run. A delay below one millisecond,
    // not a number (a missing delay) or minus infinity counts as one millisecond; an infinite delay
    // never fires.
    int add(Listener callback, double delayMs, std::int64_t now);
    // Stops the timer; an id that is not running (or not a whole number) is ignored.
    void clear(Value id);
    std::size_t count() const { return timers_.size(); }

    // Fires, in the order they were started, the timers due at `now`; with `shorterThan`, only those
    // whose delay is below it (the between-frames check).
    void fireDue(std::int64_t now, std::optional<int> shorterThan, Player& player);
    // The earliest due time among timers with a delay below `shorterThan`.
    std::optional<std::int64_t> nextDue(int shorterThan) const;

private:
    struct Timer {
        int id = 0;
        double delay = 0;
        std::int64_t last = 0;
        Listener callback;
        std::optional<std::int64_t> due() const;  // none: past the clock's range
    };

    std::vector<Timer> timers_;
    int nextId_ = 1;
};

}  // namespace rt
