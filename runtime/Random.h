#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/Dice.h"

namespace rt {

// Math.random: a number from 0 up to, not including, 1.
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

// A seeded generator whose next draws can be fixed in advance (for tests and the headless driver).
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : dice_(seed) {}

    // The next draws return these values, in order, before the generator resumes.
    void queue(const std::vector<double>& values) { queued_.insert(queued_.end(), values.begin(), values.end()); }

    double next() override {
        if (!queued_.empty()) {
            double v = queued_.front();
            queued_.pop_front();
            return v;
        }
        return dice_.unit();
    }

private:
    Dice dice_;
    std::deque<double> queued_;
};

}  // namespace rt
