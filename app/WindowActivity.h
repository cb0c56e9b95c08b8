#pragma once

namespace app {

// Whether the game should be running, from what the window went through: it runs while the window
// has the keyboard focus, is not minimised and is not hidden. Each of the three is tracked on its
// own, because they come and go in an order that differs between window managers: restoring a
// minimised window that has not got the focus back yet must not resume the game, and a window
// that never lost the focus is running again as soon as it is restored.
//
// The game starts running: some window managers (and a bare X server) never hand the focus to a
// new window, and the game must not wait for it. For the same reason a press in the window counts
// as the window being back in front (focused, shown, not minimised): a window hidden and shown
// again with no window manager (a kiosk) never gets the focus back, and the player's press is the
// only sign that it is being played again.
class WindowActivity {
public:
    enum class Change { FocusLost, FocusGained, Minimised, Restored, Hidden, Shown, Pressed };

    // Takes note of one change; returns whether the game should now be running.
    bool apply(Change change);
    bool active() const { return focused_ && !minimised_ && !hidden_; }

private:
    bool focused_ = true;
    bool minimised_ = false;
    bool hidden_ = false;
};

}  // namespace app
