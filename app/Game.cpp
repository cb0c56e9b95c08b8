/*
 * Builds a game from a shared movie and a seed. The game's clip classes are registered before the
 * player is made with them. Loading the embedded movie turns a load error into one line on `err`
 * and gives null.
 */
#include "app/Game.h"

#include <utility>

#include "content/MovieLoader.h"
#include "game/GameClasses.h"

namespace app {

Game::Game(std::shared_ptr<const rt::MovieDef> movie, std::uint64_t seed, rt::SoundOutput& sound)
    : movie_(std::move(movie)), random_(seed) {
    game::registerClasses(classes_);
    player_ = std::make_unique<rt::Player>(*movie_, classes_, random_, sound);
}

std::unique_ptr<rt::MovieDef> loadGameMovie(std::ostream& err) {
    try {
        return content::loadEmbeddedMovie();
    } catch (const content::MovieError& e) {
        err << "shootout: " << e.what() << '\n';
        return nullptr;
    }
}

}  // namespace app
