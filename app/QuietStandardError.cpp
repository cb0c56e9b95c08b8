/*
 * Swaps standard error for /dev/null while the object lives, keeping a duplicate of the old
 * descriptor so that the destructor can put it back.
 */
#include "app/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace app {

QuietStandardError::QuietStandardError() {
    // Both streams are flushed first, so that earlier buffered output still reaches the real
    // stderr.
    std::cerr.flush();
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ >= 0) dup2(null, STDERR_FILENO);
    close(null);
}

QuietStandardError::~QuietStandardError() {
    // saved_ stays −1 when /dev/null or dup failed, and then nothing was redirected.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace app
