#include "resources/DialogTemplates.h"

// Host Settings: the controls in tab order.
namespace {
constexpr DialogControlTemplate kControls[] = {
    {IDC_STATIC, "Static", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
};
} // namespace

const DialogTemplate kDialog132 = {132, "Host Settings", kPageStyle, 0,        199,
                                   131, "Tahoma",        10,         kControls};
