#include "resources/DialogTemplates.h"

// The wizard frame: picture on the left, the page area, and the four buttons.
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::PushButton(1077, "<Back", 82, 146, 50, 14),
    dlg::PushButton(1078, "Next>", 134, 146, 50, 14),
    dlg::PushButton(1081, "Finish", 134, 146, 50, 14, WS_DISABLED),
    dlg::PushButton(IDCANCEL, "Cancel", 194, 146, 50, 14),
    {1093, "Static", "", dlg::kVisibleChild | SS_LEFT, 78, 2, 200, 143},
    {IDC_STATIC, "Static", "#129", dlg::kVisibleChild | SS_BITMAP | SS_REALSIZEIMAGE, 7, 10, 60,
     145},
};
} // namespace

const DialogTemplate kDialog148 = {148,
                                   "Terminal Setup Wizard",
                                   DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   WS_EX_APPWINDOW,
                                   282,
                                   167,
                                   "Tahoma",
                                   10,
                                   kControls};
