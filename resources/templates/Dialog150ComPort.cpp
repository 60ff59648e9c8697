#include "resources/DialogTemplates.h"

// ComPort: the controls in tab order.
namespace {
constexpr DialogControlTemplate kControls[] = {
    {IDC_STATIC, "Static", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
};
} // namespace

const DialogTemplate kDialog150 = {150, "", kModalStyle, 0, 151, 125, "Tahoma", 10, kControls};
