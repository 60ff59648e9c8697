#include "platform/StandardControls.h"

#include "platform/ControlProcs.h"
#include "platform/WindowClass.h"

void RegisterStandardControlClasses() {
    static const bool registered = [] {
        struct ClassEntry {
            const char* name;
            WNDPROC proc;
        };
        static constexpr ClassEntry kClasses[] = {
            {"Button", ButtonWindowProc},       {"Edit", EditWindowProc},
            {"Static", StaticWindowProc},       {"ComboBox", ComboBoxWindowProc},
            {"ComboLBox", ComboListWindowProc},
        };
        for (const ClassEntry& entry : kClasses) {
            WNDCLASS wc;
            wc.lpfnWndProc = entry.proc;
            wc.lpszClassName = entry.name;
            RegisterClass(&wc);
        }
        return true;
    }();
    (void)registered;
}
