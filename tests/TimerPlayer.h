#pragma once

#include <functional>
#include <memory>

#include "tests/MovieBuilder.h"

namespace testing_support {

// A started player of a one-frame movie with one interval timer, for the shell's clock and drawing
// tests: at 10 ms, the power gauge's timer in small. `onFiring` runs at each firing.
class TimerPlayer {
public:
    TimerPlayer(double delayMs, std::function<void(rt::Player&)> onFiring) {
        MovieBuilder b;
        b.root(1);
        game_ = std::make_unique<TestPlayer>(b.build());
        game_->player.start();
        rt::Listener timer{{this, nullptr}, [this, onFiring] { onFiring(game_->player); }, life_};
        game_->player.setInterval(timer, delayMs);
    }

    rt::Player& player() { return game_->player; }
    const rt::Player& player() const { return game_->player; }

private:
    std::unique_ptr<TestPlayer> game_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace testing_support
