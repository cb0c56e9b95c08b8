#pragma once

namespace app {

// Sends the process's standard error to /dev/null for as long as it lives. Looking for a display or
// a sound card, the libraries under SDL (libwayland, ALSA) write lines of their own to stderr when
// there is none; the shell reports the failure in one line of its own, with SDL's reason in it.
// Only for moments when no other thread writes to stderr: anything written meanwhile is lost.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace app
