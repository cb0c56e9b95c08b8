#include "app/LostWindowWatch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace app {

namespace {

// Xlib's handler is a plain function, so what it needs lives here.
Window watched = None;
bool windowLost = false;
XErrorHandler previous = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (watched != None && error->resourceid == watched &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        windowLost = true;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

}  // namespace

LostWindowWatch::LostWindowWatch() {
    windowLost = false;
    previous = XSetErrorHandler(onXError);
}

LostWindowWatch::~LostWindowWatch() {
    // Only our own handler is taken away; one put in since stays.
    XErrorHandler current = XSetErrorHandler(previous);
    if (current != onXError) XSetErrorHandler(current);
    watched = None;
    previous = nullptr;
}

void LostWindowWatch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched = info.info.x11.window;
    // The destruction notice comes as a raw X event; without it a window destroyed while the game
    // is paused, and so makes no requests, would leave the game waiting for events that never come.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void LostWindowWatch::notice(const SDL_Event& event) {
    if (watched == None || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched) windowLost = true;
}

bool LostWindowWatch::lost() const { return windowLost; }

}  // namespace app
