#include "resources/DialogTemplates.h"

// Printer Settings: the controls in tab order, on whole character cells (x in
// steps of 4, y in steps of 8 dialog units). The three lists stand below their
// labels, so that the printer type list is wide enough for the longest type
// name; Port Setting stands beside the port list; the four transparent-mode
// codes sit in two rows of two inside their group box.
namespace {
constexpr DialogControlTemplate Hidden(DialogControlTemplate control) {
    control.style &= ~WS_VISIBLE;
    return control;
}

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(1031, "Printer Port:", 0, 0, 52, 8),
    dlg::DropDownList(1010, 8, 8, 40, 8),
    dlg::Label(1060, "Printer Type:", 0, 16, 52, 8),
    dlg::DropDownList(1011, 8, 24, 160, 8),
    Hidden(dlg::Label(1061, "Printer Code:", 0, 32, 52, 8)),
    Hidden(dlg::DropDownList(1012, 8, 40, 160, 8)),
    dlg::GroupBox(1072, "Transparent Mode Sequences", 0, 48, 196, 40),
    dlg::Label(1071, "Lead Code 1:", 8, 56, 52, 8),
    dlg::Edit(1013, 64, 56, 24, 8),
    dlg::Label(1073, "Lead Code 2:", 100, 56, 52, 8),
    dlg::Edit(1078, 156, 56, 24, 8),
    dlg::Label(1074, "End Code 1:", 8, 72, 52, 8),
    dlg::Edit(1076, 64, 72, 24, 8),
    dlg::Label(1075, "End Code 2:", 100, 72, 52, 8),
    dlg::Edit(1077, 156, 72, 24, 8),
    dlg::CheckBox(1009, "Form Feed After LocalCopy", 0, 96, 124, 8),
    Hidden(dlg::PushButton(1092, "Default", 96, 112, 48, 8)),
    dlg::PushButton(1099, "Advanced", 148, 112, 48, 8),
    Hidden(dlg::PushButton(1104, "Port Setting", 60, 8, 64, 8)),
};
} // namespace

const DialogTemplate kDialog137 = {137, "Printer Settings", kPageStyle, 0,        199,
                                   131, "Tahoma",           10,         kControls};
