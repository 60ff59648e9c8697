#pragma once

// Filling drop-down lists from catalogs and reading their choice back as a
// stored choice (ID,Name).

#include "platform/WinTypes.h"

class CComboBox;

// Appends the offered values of a catalog section (double-byte entries of the
// enabled languages included) with AddCatalogItems.
void FillComboFromCatalog(CComboBox& list, const CString& fileName, const CString& section);

// Appends each value as an item: with a ";" (or else a ",") the item text is what
// follows it and the item data the hexadecimal number before it (0 when there is
// none); without either the whole value is the text and the data is 0.
void AddCatalogItems(CComboBox& list, const CStringArray& values);
void AddComboItems(CComboBox& list, const char* const* texts, int count);
// Appends each text unchanged, without item data.
void AddComboStrings(CComboBox& list, const char* const* texts, int count);

// The selected item as a stored choice from its data and text, quoted when asked;
// without a selection the output is left as it was.
void GetComboSelection(const CComboBox& list, CString& choice, BOOL quoted);
// The same with the index of the selected item in place of its data.
void GetComboSelectionIndex(const CComboBox& list, CString& choice, BOOL quoted);

// Selects the first item whose text begins with the name part of the choice,
// ignoring case, searching from the second item round to the first; with no
// match the selection stays.
void SelectComboByName(CComboBox& list, const CString& choice);
