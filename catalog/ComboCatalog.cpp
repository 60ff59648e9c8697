/*
 * Fills combo boxes from catalog values and turns a selection into the text that is stored, and
 * back. A value is split into a number, kept as the item's data, and the text shown.
 * GetComboSelection joins the two again through FormatStoredChoice, and SelectComboByName finds an
 * item from the name in such a stored choice. Reading a selection therefore relies on the item
 * data set when the list was filled.
 */
#include "catalog/ComboCatalog.h"

#include "catalog/CatalogSection.h"
#include "catalog/StoredChoice.h"
#include "platform/ComboBox.h"

namespace {
void AddCatalogItem(CComboBox& list, const CString& value) {
    // A semicolon wins over a comma, because the part before it may contain commas itself:
    // "05,1B,26;10 cpi" shows "10 cpi", while "37,English" is split at its comma.
    std::size_t separator = value.find(';');
    if (separator == CString::npos) {
        separator = value.find(',');
    }
    // A value without a separator is shown whole and keeps 0 as its number.
    DWORD_PTR data = 0;
    CString text = value;
    if (separator != CString::npos) {
        data = ScanLeadingHex(value).value_or(0);
        text = value.substr(separator + 1);
    }
    const int index = list.AddString(text);
    // AddString reports failure with a negative index, which must not be used to set item data.
    if (index >= 0) {
        list.SetItemData(index, data);
    }
}
} // namespace

void FillComboFromCatalog(CComboBox& list, const CString& fileName, const CString& section) {
    AddCatalogItems(list, ReadCatalogSection(fileName, section, TRUE));
}

void AddCatalogItems(CComboBox& list, const CStringArray& values) {
    for (const CString& value : values) {
        AddCatalogItem(list, value);
    }
}

void AddComboItems(CComboBox& list, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i) {
        AddCatalogItem(list, texts[i]);
    }
}

void AddComboStrings(CComboBox& list, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i) {
        // Adds the text unsplit and sets no item data, so commas and semicolons in it are shown as
        // they are.
        list.AddString(texts[i]);
    }
}

void GetComboSelection(const CComboBox& list, CString& choice, BOOL quoted) {
    const int index = list.GetCurSel();
    // Without a selection the caller's choice keeps its earlier value, so it should be initialised
    // before the call.
    if (index == CB_ERR) {
        return;
    }
    choice = FormatStoredChoice(list.GetItemData(index), list.GetLBText(index), quoted);
}

void GetComboSelectionIndex(const CComboBox& list, CString& choice, BOOL quoted) {
    const int index = list.GetCurSel();
    if (index == CB_ERR) {
        return;
    }
    // Stores the item's position in place of its data, so the stored number changes meaning if the
    // list is reordered.
    choice = FormatStoredChoice(static_cast<DWORD_PTR>(index), list.GetLBText(index), quoted);
}

void SelectComboByName(CComboBox& list, const CString& choice) {
    // Filled by the parse but not used: the item is found by name alone.
    int id = 0;
    CString name;
    ParseIdName(choice, id, name);
    // An empty name would match every item, and the search starts at the
    // second: nothing stored leaves the list as it is.
    if (name.empty()) {
        return;
    }
    list.SelectString(0, name);
}
