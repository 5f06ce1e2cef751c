// Loaded into the game for one test: every client message the game sends over X goes to a
// window that does not exist, as a wake-up does when the X server destroys the window first.
// Xlib reports each as BadWindow, and its default handler ends the process.
#include <dlfcn.h>
#include <X11/Xlib.h>

extern "C" Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    static Status (*next)(Display*, Window, Bool, long, XEvent*);
    if (!next) next = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(RTLD_NEXT, "XSendEvent"));
    if (event->type == ClientMessage) window = 0x3ffff0;
    return next(display, window, propagate, mask, event);
}
