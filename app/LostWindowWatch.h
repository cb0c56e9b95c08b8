#pragma once

#include <SDL.h>

namespace app {

// Notices the game's window being destroyed by another program (a kiosk's supervisor, a script).
// Only X11 lets one program destroy another's window: every request SDL then makes on it fails,
// and Xlib's answer to the first failure is a six-line report and exit(1) from deep inside SDL.
// The watch takes the failures about the game's own window for what they are, and the window's
// destruction notice too, so that the shell can end the game with one line of its own. Under other
// video drivers it watches nothing.
//
// Xlib has one error handler for the whole process, and SDL puts its own in front when its video
// starts, passing on what it does not want to the handler it found, and putting that one back when
// its video ends (destroying a window that is gone fails as well, and the failure comes in then).
// So the watch is made before the window opens and lives until SDL has quit; one at a time.
class LostWindowWatch {
public:
    LostWindowWatch();
    ~LostWindowWatch();
    LostWindowWatch(const LostWindowWatch&) = delete;
    LostWindowWatch& operator=(const LostWindowWatch&) = delete;

    // Starts watching the window (X11 windows only).
    void watch(SDL_Window* window);

    // Looks at one event for the window's destruction notice.
    void notice(const SDL_Event& event);
    bool lost() const;
};

}  // namespace app
