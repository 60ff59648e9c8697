/*
 * Registers the built-in control classes by pairing each class name with its window procedure and
 * class style.
 */
#include "platform/StandardControls.h"

#include "platform/ControlProcs.h"
#include "platform/WindowClass.h"

void RegisterStandardControlClasses() {
    // The initializer of a function-local static runs once, at the first call, so the flag needs
    // no test; its value is unused and exists to trigger the lambda.
    static const bool registered = [] {
        struct ClassEntry {
            const char* name;
            WNDPROC proc;
            UINT style;
        };
        static constexpr ClassEntry kClasses[] = {
            {"Button", ButtonWindowProc, 0},       {"Edit", EditWindowProc, CS_DBLCLKS},
            {"Static", StaticWindowProc, 0},       {"ComboBox", ComboBoxWindowProc, 0},
            {"ComboLBox", ComboListWindowProc, 0}, {"ListView", ListViewWindowProc, CS_DBLCLKS},
        };
        for (const ClassEntry& entry : kClasses) {
            WNDCLASS wc;
            wc.style = entry.style;
            wc.lpfnWndProc = entry.proc;
            wc.lpszClassName = entry.name;
            RegisterClass(&wc);
        }
        return true;
    }();
    (void)registered;
}
