#pragma once

// While it lives, X errors that the toolkit causes itself and that leave
// nothing undone are dropped rather than handed to Xlib's default handler,
// which prints them and ends the process; every other error goes on to the
// handler that was there before. Made before the toolkit opens the display,
// so that the toolkit's own handler, which passes errors on to the one it
// found, passes them here, and so that the filter still holds while the
// toolkit closes its connections.
class GuiXErrorFilter {
public:
    GuiXErrorFilter();
    ~GuiXErrorFilter();
    GuiXErrorFilter(const GuiXErrorFilter&) = delete;
    GuiXErrorFilter& operator=(const GuiXErrorFilter&) = delete;
};
