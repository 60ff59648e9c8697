#include "resources/DialogTemplates.h"

// Printer command modified: the controls in tab order.
namespace {
constexpr DialogControlTemplate kControls[] = {
    {IDC_STATIC, "Static", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
};
} // namespace

const DialogTemplate kDialog147 = {
    147, "Printer command modified", kModalStyle, 0, 0, 0, "Tahoma", 10, kControls};
