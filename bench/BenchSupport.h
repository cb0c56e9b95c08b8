#pragma once

// What the benchmark files share: the process's peak resident memory, and a tap on a named button of
// the main timeline, as a player's finger gives it.

#include <fstream>
#include <string>

#include "runtime/Player.h"
#include "runtime/SimpleButton.h"

namespace bench_support {

// The peak resident memory of this process's own image (VmHWM). getrusage's figure is kept over an
// exec, so a benchmark run as a process of its own would also count the one it was started from.
inline double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Presses and releases the pointer on the middle of the main timeline's button `name`; nothing when
// there is no such button.
inline void press(rt::Player& player, const char* name) {
    auto* button = dynamic_cast<rt::SimpleButton*>(player.root()->childByName(name));
    if (!button) return;
    rt::Rect box = button->concatenatedMatrix().apply(*button->localBounds());
    rt::Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
    player.pointerDown(centre);
    player.pointerUp(centre);
}

}  // namespace bench_support
