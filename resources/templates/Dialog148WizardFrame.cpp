#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// The wizard frame: picture on the left, the page area, and the four buttons.
namespace {
using namespace WizardFrameIds;

// The picture static names its bitmap in its text.
static_assert(IDB_TERMINAL == 129, "the frame's picture is \"#129\"");

constexpr DialogControlTemplate kControls[] = {
    dlg::PushButton(IDC_BACK, "<Back", 82, 146, 50, 14),
    dlg::PushButton(IDC_NEXT, "Next>", 134, 146, 50, 14),
    dlg::PushButton(IDC_FINISH, "Finish", 134, 146, 50, 14, WS_DISABLED),
    dlg::PushButton(IDCANCEL, "Cancel", 194, 146, 50, 14),
    {IDC_PAGE_AREA, "Static", "", dlg::kVisibleChild | SS_LEFT, 78, 2, 200, 143},
    {IDC_STATIC, "Static", "#129", dlg::kVisibleChild | SS_BITMAP | SS_REALSIZEIMAGE, 7, 10, 60,
     145},
};
} // namespace

const DialogTemplate kDialog148 = {IDD_WIZARD_FRAME,
                                   "Terminal Setup Wizard",
                                   DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   WS_EX_APPWINDOW,
                                   282,
                                   167,
                                   "Tahoma",
                                   10,
                                   kControls};
