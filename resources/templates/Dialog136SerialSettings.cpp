#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Serial Connection Settings: the controls in tab order, on whole character
// cells (x in steps of 4, y in steps of 8 dialog units). Each list sits on
// the middle row of a three-row group box that carries its label, one cell
// in from either side; the boxes stand in two columns. Local Echo and Default stay hidden.
namespace {
using namespace SerialSettingsIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::GroupBox(IDC_BAUD_RATE_GROUP, "Baud Rate", 0, 0, 96, 24),
    dlg::DropDownList(IDC_BAUD_RATE, 8, 8, 80, 8),
    dlg::GroupBox(IDC_PARITY_GROUP, "Parity", 100, 0, 96, 24),
    dlg::DropDownList(IDC_PARITY, 108, 8, 80, 8),
    dlg::GroupBox(IDC_FLOW_CONTROL_GROUP, "Flow Control", 0, 24, 96, 24),
    dlg::DropDownList(IDC_FLOW_CONTROL, 8, 32, 80, 8),
    dlg::GroupBox(IDC_DATA_BITS_GROUP, "Data Bits", 100, 24, 96, 24),
    dlg::DropDownList(IDC_DATA_BITS, 108, 32, 80, 8),
    dlg::GroupBox(IDC_STOP_BITS_GROUP, "Stop Bits", 0, 48, 96, 24),
    dlg::DropDownList(IDC_STOP_BITS, 8, 56, 80, 8),
    dlg::GroupBox(IDC_TRANSMIT_LIMIT_GROUP, "Transmit Limit", 100, 48, 96, 24),
    dlg::DropDownList(IDC_TRANSMIT_LIMIT, 108, 56, 80, 8),
    dlg::Hidden(dlg::CheckBox(IDC_LOCAL_ECHO, "Local Echo", 0, 80, 96, 8)),
    dlg::Hidden(dlg::PushButton(IDC_DEFAULT, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog136 = {IDD_SERIAL_SETTINGS,
                                   "Serial Connection Settings",
                                   kPageStyle,
                                   0,
                                   199,
                                   131,
                                   "Tahoma",
                                   10,
                                   kControls};
