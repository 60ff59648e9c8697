#include "resources/DialogTemplates.h"

// Host Printer Transform: the controls in tab order.
namespace {
constexpr DialogControlTemplate kControls[] = {
    {IDC_STATIC, "Static", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
};
} // namespace

const DialogTemplate kDialog135 = {
    135, "Host Printer Transform", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
