#include "resources/DialogTemplates.h"

// Com Port Setting: the controls in tab order, labels left of their lists on
// whole character cells (x in steps of 4, y in steps of 8 dialog units), the
// group box framing them.
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::Label(1001, "Baud Rate", 16, 16, 56, 8),
    dlg::DropDownList(1057, 76, 16, 60, 8),
    dlg::Label(1002, "Parity", 16, 32, 56, 8),
    dlg::DropDownList(1058, 76, 32, 60, 8),
    dlg::Label(1003, "Data Bits", 16, 48, 56, 8),
    dlg::DropDownList(1056, 76, 48, 60, 8),
    dlg::Label(1004, "Stop Bits", 16, 64, 56, 8),
    dlg::DropDownList(1019, 76, 64, 60, 8),
    dlg::Label(1005, "Flow Control", 16, 80, 56, 8),
    dlg::DropDownList(1059, 76, 80, 60, 8),
    dlg::GroupBox(1006, "", 8, 0, 136, 104),
    dlg::DefPushButton(IDOK, "OK", 24, 112, 40, 8),
    dlg::PushButton(IDCANCEL, "Cancel", 88, 112, 40, 8),
};
} // namespace

const DialogTemplate kDialog150 = {150, "Com Port Setting", kModalStyle, 0,        151,
                                   125, "Tahoma",           10,          kControls};
