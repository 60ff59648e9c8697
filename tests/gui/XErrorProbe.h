#pragma once

// What becomes of the X errors of this process: while a probe lives, a handler
// of its own stands where the process's handler was (Xlib's default, which
// ends the process) and writes down each error that reaches it. Apart from the
// tests that include the platform, whose names clash with Xlib's.

#include <string>
#include <vector>

class XErrorProbe {
public:
    XErrorProbe();
    ~XErrorProbe();
    XErrorProbe(const XErrorProbe&) = delete;
    XErrorProbe& operator=(const XErrorProbe&) = delete;

    // Over a connection of its own to the display: a message sent to a window
    // that has gone, then that window mapped, each of which the server answers
    // with BadWindow; returns once both answers are in. False when the display
    // cannot be opened.
    static bool ProvokeTwoBadWindows(const std::string& display);

    // "Request: error" for each error that reached the probe, in order.
    const std::vector<std::string>& Reached() const;
};
