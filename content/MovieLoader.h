#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Definitions.h"

namespace content {

// One JSON text of the movie description (see content/README.md).
struct MovieDocument {
    std::string name;  // as shown in errors, e.g. "movie/play.json"
    std::string text;
};

// "file: place: message", where place is a JSON pointer or "line L, column C".
class MovieError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// Reads all documents into one movie: the dictionary, the root timeline with every placement turned
// into per-frame place, move and remove tags, and the class bindings. Throws MovieError on anything
// malformed or inconsistent.
std::unique_ptr<rt::MovieDef> loadMovie(const std::vector<MovieDocument>& documents);

// The documents compiled into the executable: every embedded "movie/*.json", in name order.
std::vector<MovieDocument> embeddedMovieDocuments();

// loadMovie(embeddedMovieDocuments()).
std::unique_ptr<rt::MovieDef> loadEmbeddedMovie();

}  // namespace content
