/*
 * Stands in for the process's Xlib error handler and keeps what it hears. Xlib calls the handler
 * as a plain function with no object, so Record writes to a global list that Reached hands out by
 * reference. Let only one probe live at a time: a second would save Record itself as g_before.
 */
#include "gui/XErrorProbe.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
using XErrorFunction = int (*)(Display*, XErrorEvent*);

XErrorFunction g_before = nullptr;
std::vector<std::string> g_reached;

std::string RequestName(int code) {
    switch (code) {
    case X_SendEvent:
        return "SendEvent";
    case X_MapWindow:
        return "MapWindow";
    default:
        return "request " + std::to_string(code);
    }
}

int Record(Display* /*display*/, XErrorEvent* error) {
    g_reached.push_back(RequestName(error->request_code) + ": " +
                        (error->error_code == BadWindow ? std::string("BadWindow")
                                                        : std::to_string(error->error_code)));
    return 0;
}
} // namespace

XErrorProbe::XErrorProbe() {
    // Emptied before Record is installed, so errors of an earlier probe are not counted here.
    g_reached.clear();
    g_before = XSetErrorHandler(&Record);
}

XErrorProbe::~XErrorProbe() {
    XSetErrorHandler(g_before);
}

bool XErrorProbe::ProvokeTwoBadWindows(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    const Window gone =
        XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(connection, gone);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = gone;
    message.xclient.format = 8;
    XSendEvent(connection, gone, False, NoEventMask, &message);
    XMapWindow(connection, gone);
    // Requests are queued and errors arrive later; this round trip brings both to Record before
    // the connection closes.
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}

const std::vector<std::string>& XErrorProbe::Reached() const {
    return g_reached;
}
