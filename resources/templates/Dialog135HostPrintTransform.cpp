#include "resources/DialogTemplates.h"

// Host Printer Transform: the controls in tab order. Labels stand left of
// their fields on whole character cells (x in steps of 4, y in steps of 8
// dialog units). The model list drops wider than its box (the page sets it).
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::Label(1062, "Printer Model:", 0, 0, 72, 8),
    dlg::DropDownList(1069, 76, 0, 120, 8),
    dlg::Label(1063, "Paper Source 1:", 0, 16, 72, 8),
    dlg::DropDownList(1068, 76, 16, 64, 8),
    dlg::Label(1064, "Paper Source 2:", 0, 32, 72, 8),
    dlg::DropDownList(1019, 76, 32, 64, 8),
    dlg::Label(1065, "Envelope Hopper:", 0, 48, 72, 8),
    dlg::DropDownList(1010, 76, 48, 64, 8),
    dlg::Label(1066, "Custom Object:", 0, 64, 72, 8),
    dlg::Edit(1013, 76, 64, 80, 8),
    dlg::Label(1067, "Custom Library:", 0, 80, 72, 8),
    dlg::Edit(1012, 76, 80, 80, 8),
    dlg::CheckBox(1009, "ASCII Codepage 899 support", 0, 96, 136, 8),
    dlg::Hidden(dlg::PushButton(1089, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog135 = {
    135, "Host Printer Transform", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
