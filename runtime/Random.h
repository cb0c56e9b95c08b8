#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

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
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    // The next draws return these values, in order, before the generator resumes.
    void queue(const std::vector<double>& values) { queued_.insert(queued_.end(), values.begin(), values.end()); }

    double next() override {
        if (!queued_.empty()) {
            double v = queued_.front();
            queued_.pop_front();
            return v;
        }
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;  // 53 random bits, never 1
    }

private:
    std::mt19937_64 engine_;
    std::deque<double> queued_;
};

}  // namespace rt
