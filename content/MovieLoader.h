#pragma once

#include <memory>
#include <vector>

#include "content/MovieDocument.h"
#include "runtime/Definitions.h"

namespace content {

// Reads all documents into one movie: the dictionary, the root timeline with every placement turned
// into per-frame place, move and remove tags, and the class bindings. Throws MovieError on anything
// malformed or inconsistent.
std::unique_ptr<rt::MovieDef> loadMovie(const std::vector<MovieDocument>& documents);

// The documents compiled into the executable: every embedded "movie/*.json", in name order.
std::vector<MovieDocument> embeddedMovieDocuments();

// loadMovie(embeddedMovieDocuments()).
std::unique_ptr<rt::MovieDef> loadEmbeddedMovie();

}  // namespace content
