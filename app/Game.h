#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "runtime/ClassRegistry.h"
#include "runtime/Definitions.h"
#include "runtime/Player.h"
#include "runtime/Random.h"
#include "runtime/SoundOutput.h"

namespace app {

// One game ready to run: the movie, the game's clip classes, a seeded Math.random and the player
// that plays them. The headless driver, the window and the tests all drive it through `player()`.
class Game {
public:
    // `movie` must not be null; `sound` must outlive the game. A game only reads its movie, so games
    // may share one (the tests load it once for all of theirs).
    Game(std::shared_ptr<const rt::MovieDef> movie, std::uint64_t seed, rt::SoundOutput& sound);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Puts the main timeline on the stage and runs its first frame. Set the player's error
    // reporter before this, so that errors of the first frame go to the right place.
    void start() { player_->start(); }

    rt::Player& player() { return *player_; }
    const rt::Player& player() const { return *player_; }
    rt::SeededRandom& random() { return random_; }
    const rt::MovieDef& movie() const { return *movie_; }

private:
    // The player keeps references to all of these, so they are declared (and built) before it.
    std::shared_ptr<const rt::MovieDef> movie_;
    rt::ClassRegistry classes_;
    rt::SeededRandom random_;
    std::unique_ptr<rt::Player> player_;
};

// The movie compiled into the executable. A broken movie is reported on `err` in one line
// ("shootout: file: place: message") and gives null.
std::unique_ptr<rt::MovieDef> loadGameMovie(std::ostream& err);

}  // namespace app
