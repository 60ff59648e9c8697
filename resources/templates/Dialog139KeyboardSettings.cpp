#include "resources/DialogTemplates.h"

// Keyboard Settings: the controls in tab order, on whole character cells
// (x in steps of 4, y in steps of 8 dialog units).
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_STATIC, "Choose a type of the keyboard.", 0, 0, 196, 8),
    dlg::Label(1037, "Keyboard Type:", 0, 16, 72, 8),
    dlg::DropDownList(1010, 76, 16, 88, 8),
    dlg::PushButton(1097, "Advanced", 76, 32, 48, 8),
};
} // namespace

const DialogTemplate kDialog139 = {
    139, "Keyboard Settings", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
