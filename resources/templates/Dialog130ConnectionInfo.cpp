#include "resources/DialogTemplates.h"

// Connection Information: the controls in tab order.
namespace {
constexpr DialogControlTemplate kControls[] = {
    {IDC_STATIC, "Static", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
};
} // namespace

const DialogTemplate kDialog130 = {
    130, "Connection Information", kPageStyle, 0, 199, 134, "Tahoma", 10, kControls};
