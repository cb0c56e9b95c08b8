/*
 * Loads the embedded movie on the first call and hands every caller that same definition.
 */
#include "tests/EmbeddedMovie.h"

#include "content/MovieLoader.h"

namespace testing_support {

std::shared_ptr<const rt::MovieDef> embeddedMovie() {
    static const std::shared_ptr<const rt::MovieDef> movie = content::loadEmbeddedMovie();
    return movie;
}

}  // namespace testing_support
