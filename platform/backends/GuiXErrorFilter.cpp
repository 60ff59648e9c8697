#include "platform/backends/GuiXErrorFilter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
using XErrorFunction = int (*)(Display*, XErrorEvent*);

XErrorFunction g_previous = nullptr;

// The toolkit wakes its own wait for events with a message that it sends to
// its newest window over a second connection to the server. When that window
// is closed right after (a dialog that a key ended), the server may carry out
// the close, which comes over the first connection, before the message, and
// answer the message with BadWindow: a slow or busy server does. The message
// had nothing left to do then.
int FilterError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return g_previous != nullptr ? g_previous(display, error) : 0;
}
} // namespace

GuiXErrorFilter::GuiXErrorFilter() {
    g_previous = XSetErrorHandler(&FilterError);
}

GuiXErrorFilter::~GuiXErrorFilter() {
    // A handler set after this one stays; it may pass errors on to this one.
    const XErrorFunction current = XSetErrorHandler(g_previous);
    if (current != &FilterError) {
        XSetErrorHandler(current);
    }
}
