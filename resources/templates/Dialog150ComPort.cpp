#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Com Port Setting: the controls in tab order, labels left of their lists on
// whole character cells (x in steps of 4, y in steps of 8 dialog units), the
// group box framing them.
namespace {
using namespace ComPortIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_BAUD_RATE_LABEL, "Baud Rate", 16, 16, 56, 8),
    dlg::DropDownList(IDC_BAUD_RATE, 76, 16, 60, 8),
    dlg::Label(IDC_PARITY_LABEL, "Parity", 16, 32, 56, 8),
    dlg::DropDownList(IDC_PARITY, 76, 32, 60, 8),
    dlg::Label(IDC_DATA_BITS_LABEL, "Data Bits", 16, 48, 56, 8),
    dlg::DropDownList(IDC_DATA_BITS, 76, 48, 60, 8),
    dlg::Label(IDC_STOP_BITS_LABEL, "Stop Bits", 16, 64, 56, 8),
    dlg::DropDownList(IDC_STOP_BITS, 76, 64, 60, 8),
    dlg::Label(IDC_FLOW_CONTROL_LABEL, "Flow Control", 16, 80, 56, 8),
    dlg::DropDownList(IDC_FLOW_CONTROL, 76, 80, 60, 8),
    dlg::GroupBox(IDC_SETTINGS_GROUP, "", 8, 0, 136, 104),
    dlg::DefPushButton(IDOK, "OK", 24, 112, 40, 8),
    dlg::PushButton(IDCANCEL, "Cancel", 88, 112, 40, 8),
};
} // namespace

const DialogTemplate kDialog150 = {IDD_COM_PORT, "Com Port Setting", kModalStyle, 0,        151,
                                   125,          "Tahoma",           10,          kControls};
