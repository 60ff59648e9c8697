#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// EBCDIC to ASCII Translation Table: the controls in tab order, OK first. All
// of them lie in the top 150 dialog units, so the dialog works on a terminal of
// 24 rows although its frame is taller. The grid starts on a whole character
// cell (x in steps of 4, y in steps of 8 dialog units); the dialog sizes it to
// 13 columns of three cells and 17 rows of one cell when it initialises.
namespace {
using namespace TranslationTableIds;

constexpr DialogControlTemplate Hidden(DialogControlTemplate control) {
    control.style &= ~WS_VISIBLE;
    return control;
}

constexpr DialogControlTemplate kControls[] = {
    dlg::DefPushButton(IDOK, "OK", 180, 8, 56, 8),
    dlg::PushButton(IDCANCEL, "Cancel", 180, 24, 56, 8),
    {IDC_TRANSLATION_GRID, "LiteGrid", "", dlg::kVisibleChild | WS_TABSTOP, 16, 8, 156, 136},
    dlg::PushButton(IDC_TRANSLATION_SYMBOL, "Symbol", 180, 48, 56, 8),
    dlg::PushButton(IDC_TRANSLATION_CODE, "Code", 180, 48, 56, 8),
    dlg::Label(IDC_STATIC, "1st     Hex     char", 16, 0, 156, 8),
    dlg::Label(IDC_STATIC, "2 n d      H e x     C h a r", 4, 8, 8, 136),
    Hidden(dlg::Label(IDC_STATIC, "Edit Procedure:", 180, 72, 56, 8)),
};
} // namespace

const DialogTemplate kDialog138 = {IDD_TRANSLATION_TABLE,
                                   "EBCDIC to ASCII Translation Table",
                                   kModalStyle,
                                   0,
                                   247,
                                   187,
                                   "Tahoma",
                                   10,
                                   kControls};
