// A connection record of one session kind with every field set to a value
// that can be told apart from the defaults and from the other fields.
#pragma once

class CConnectionSettings;

namespace qorvel::test {

enum class RecordKind { Tn5250Display, Tn3270Display, Tn5250Printer, PrinterHpt, Ascii };

void FillRecord(CConnectionSettings& s, RecordKind kind);

} // namespace qorvel::test
