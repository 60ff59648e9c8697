#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Connection Type: the controls in tab order, on whole character cells (x in
// steps of 4, y in steps of 8 dialog units). The group box frames the two
// radio buttons in the cells inside its edges. Serial is created disabled.
namespace {
using namespace ConnectionTypeIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::GroupBox(IDC_CONNECT_TYPE_GROUP, "Connect Type", 0, 0, 96, 32),
    dlg::RadioButton(IDC_TCP_IP, "TCP/IP", 8, 8, 80, 8, WS_GROUP | WS_TABSTOP),
    dlg::RadioButton(IDC_SERIAL, "Serial", 8, 16, 80, 8, WS_DISABLED),
    dlg::Label(IDC_CONNECTION_TO_LABEL, "Connection to:", 0, 40, 60, 8, WS_GROUP),
    dlg::DropDownList(IDC_PORT, 64, 40, 48, 8),
    dlg::Hidden(dlg::PushButton(IDC_DEFAULT, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog131 = {
    IDD_CONNECTION_TYPE, "Connection Type", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
