#include "resources/DialogTemplates.h"

// Host Settings: the controls in tab order. Labels stand left of their fields
// on whole character cells (x in steps of 4, y in steps of 8 dialog units);
// "Terminal ID:" shares the place of "Device Name:".
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::Label(1030, "Host Name/Address:", 0, 0, 72, 8),
    dlg::Edit(1012, 76, 0, 120, 8),
    dlg::Label(1031, "Port Number:", 0, 16, 72, 8),
    dlg::Edit(1014, 76, 16, 40, 8),
    dlg::Label(1032, "Device Name:", 0, 32, 72, 8),
    dlg::Hidden(dlg::Label(1034, "Terminal ID:", 0, 32, 72, 8)),
    dlg::Edit(1033, 76, 32, 80, 8),
    dlg::Label(1041, "Message Queue:", 0, 48, 72, 8),
    dlg::Edit(1013, 76, 48, 80, 8),
    dlg::Label(1042, "Library:", 0, 56, 72, 8),
    dlg::Edit(1046, 76, 56, 80, 8),
    dlg::Label(1043, "Font:", 0, 64, 72, 8),
    dlg::Edit(1048, 76, 64, 40, 8),
    dlg::Label(1044, "Form Feed:", 0, 72, 72, 8),
    dlg::DropDownList(1010, 76, 72, 52, 8),
    dlg::CheckBox(1009, "Local Echo", 0, 88, 100, 8),
    dlg::CheckBox(1045, "Host Print Transform", 0, 96, 100, 8),
    dlg::Hidden(dlg::PushButton(1088, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog132 = {132, "Host Settings", kPageStyle, 0,        199,
                                   131, "Tahoma",        10,         kControls};
