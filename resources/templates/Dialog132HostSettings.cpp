#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Host Settings: the controls in tab order. Labels stand left of their fields
// on whole character cells (x in steps of 4, y in steps of 8 dialog units);
// "Terminal ID:" shares the place of "Device Name:".
namespace {
using namespace HostSettingsIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_HOST_LABEL, "Host Name/Address:", 0, 0, 72, 8),
    dlg::Edit(IDC_HOST, 76, 0, 120, 8),
    dlg::Label(IDC_PORT_LABEL, "Port Number:", 0, 16, 72, 8),
    dlg::Edit(IDC_PORT, 76, 16, 40, 8),
    dlg::Label(IDC_DEVICE_NAME_LABEL, "Device Name:", 0, 32, 72, 8),
    dlg::Hidden(dlg::Label(IDC_TERMINAL_ID_LABEL, "Terminal ID:", 0, 32, 72, 8)),
    dlg::Edit(IDC_DEVICE_NAME, 76, 32, 80, 8),
    dlg::Label(IDC_MESSAGE_QUEUE_LABEL, "Message Queue:", 0, 48, 72, 8),
    dlg::Edit(IDC_MESSAGE_QUEUE, 76, 48, 80, 8),
    dlg::Label(IDC_LIBRARY_LABEL, "Library:", 0, 56, 72, 8),
    dlg::Edit(IDC_LIBRARY, 76, 56, 80, 8),
    dlg::Label(IDC_FONT_LABEL, "Font:", 0, 64, 72, 8),
    dlg::Edit(IDC_FONT, 76, 64, 40, 8),
    dlg::Label(IDC_FORM_FEED_LABEL, "Form Feed:", 0, 72, 72, 8),
    dlg::DropDownList(IDC_FORM_FEED, 76, 72, 52, 8),
    dlg::CheckBox(IDC_ECHO, "Local Echo", 0, 88, 100, 8),
    dlg::CheckBox(IDC_HOST_PRINT_TRANSFORM, "Host Print Transform", 0, 96, 100, 8),
    dlg::Hidden(dlg::PushButton(IDC_DEFAULT, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog132 = {
    IDD_HOST_SETTINGS, "Host Settings", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
