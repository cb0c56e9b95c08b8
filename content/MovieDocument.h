#pragma once

#include <stdexcept>
#include <string>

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

}  // namespace content
