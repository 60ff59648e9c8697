#pragma once

// Mapping a value of one section of the catalog database to the value with the
// same key in another section.

#include "platform/WinTypes.h"

// The key of the first entry of the searched section (source, or target when
// reversed) whose value equals value exactly, else defaultKey; the result is the
// other section's value under that key, or empty text.
CString CrossLookup(const CString& sourceSection, const CString& targetSection,
                    const CString& value, const CString& defaultKey, BOOL reverse);

// The control-code file of a printer type given as ID,Name ("81,HP Laser Jet
// II/III Series" gives HP.INI); empty when no type has that exact text.
CString LookupPrinterFile(const CString& printerType);

// A host printer model's host code (*IBM2380), or reversed the model (ID,Name)
// of a host code; empty when nothing matches.
CString LookupHostPrinterModel(const CString& value, BOOL reverse);
