#include "resources/DialogTemplates.h"

// EBCDIC to ASCII Translation Table: the controls in tab order.
namespace {
constexpr DialogControlTemplate kControls[] = {
    {IDC_STATIC, "Static", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
};
} // namespace

const DialogTemplate kDialog138 = {
    138, "EBCDIC to ASCII Translation Table", kModalStyle, 0, 247, 187, "Tahoma", 10, kControls};
