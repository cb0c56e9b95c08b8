#pragma once

#include <memory>

#include "runtime/Definitions.h"

namespace testing_support {

// The movie compiled into the executable, loaded once per test run: every test that plays or reads
// the real movie shares it, as the games of one run of the executable would.
std::shared_ptr<const rt::MovieDef> embeddedMovie();

}  // namespace testing_support
