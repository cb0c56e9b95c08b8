#pragma once

#include <stdexcept>

namespace rt {

// Raised where a script does something the player cannot carry out (a read through an empty
// reference, a jump to a frame that does not exist). The player catches it around every script,
// listener and timer call, reports it in one line and goes on.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rt
