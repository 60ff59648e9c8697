#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Keyboard Settings: the controls in tab order, on whole character cells
// (x in steps of 4, y in steps of 8 dialog units).
namespace {
using namespace KeyboardSettingsIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_STATIC, "Choose a type of the keyboard.", 0, 0, 196, 8),
    dlg::Label(IDC_KEYBOARD_TYPE_LABEL, "Keyboard Type:", 0, 16, 72, 8),
    dlg::DropDownList(IDC_KEYBOARD_TYPE, 76, 16, 88, 8),
    dlg::PushButton(IDC_ADVANCED, "Advanced", 76, 32, 48, 8),
};
} // namespace

const DialogTemplate kDialog139 = {
    IDD_KEYBOARD_SETTINGS, "Keyboard Settings", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
