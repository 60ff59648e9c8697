#include "resources/DialogTemplates.h"

// Serial Connection Settings: the controls in tab order, on whole character
// cells (x in steps of 4, y in steps of 8 dialog units). Each list sits on
// the middle row of a three-row group box that carries its label, one cell
// in from either side; the boxes stand in two columns. Local Echo and Default stay hidden.
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::GroupBox(1050, "Baud Rate", 0, 0, 96, 24),
    dlg::DropDownList(1057, 8, 8, 80, 8),
    dlg::GroupBox(1051, "Parity", 100, 0, 96, 24),
    dlg::DropDownList(1058, 108, 8, 80, 8),
    dlg::GroupBox(1052, "Flow Control", 0, 24, 96, 24),
    dlg::DropDownList(1059, 8, 32, 80, 8),
    dlg::GroupBox(1053, "Data Bits", 100, 24, 96, 24),
    dlg::DropDownList(1056, 108, 32, 80, 8),
    dlg::GroupBox(1054, "Stop Bits", 0, 48, 96, 24),
    dlg::DropDownList(1019, 8, 56, 80, 8),
    dlg::GroupBox(1055, "Transmit Limit", 100, 48, 96, 24),
    dlg::DropDownList(1010, 108, 56, 80, 8),
    dlg::Hidden(dlg::CheckBox(1009, "Local Echo", 0, 80, 96, 8)),
    dlg::Hidden(dlg::PushButton(1091, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog136 = {
    136, "Serial Connection Settings", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
