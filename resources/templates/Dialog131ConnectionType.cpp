#include "resources/DialogTemplates.h"

// Connection Type: the controls in tab order, on whole character cells (x in
// steps of 4, y in steps of 8 dialog units). The group box frames the two
// radio buttons in the cells inside its edges. Serial is created disabled.
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::GroupBox(1039, "Connect Type", 0, 0, 96, 32),
    dlg::RadioButton(1017, "TCP/IP", 8, 8, 80, 8, WS_GROUP | WS_TABSTOP),
    dlg::RadioButton(1018, "Serial", 8, 16, 80, 8, WS_DISABLED),
    dlg::Label(1040, "Connection to:", 0, 40, 60, 8, WS_GROUP),
    dlg::DropDownList(1010, 64, 40, 48, 8),
    dlg::Hidden(dlg::PushButton(1087, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog131 = {131, "Connection Type", kPageStyle, 0,        199,
                                   131, "Tahoma",          10,         kControls};
