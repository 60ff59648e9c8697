#include "pages/DisplayTable.h"

#include <algorithm>
#include <span>

#include "catalog/TranslationRows.h"

namespace {
constexpr std::size_t kRowsInTable =
    std::tuple_size_v<TranslationTable> / kBytesPerRow;
} // namespace

TranslationTable DisplayRowsToTable(const CStringArray &rows) {
  TranslationTable table{};
  const std::size_t count = std::min(rows.size(), kRowsInTable);
  const CStringArray fitting(rows.end() - static_cast<std::ptrdiff_t>(count),
                             rows.end());
  HexRowsToBytes(fitting, std::span<BYTE>(table).subspan(
                              (kRowsInTable - count) * kBytesPerRow));
  return table;
}

CStringArray DisplayTableToRows(const TranslationTable &table) {
  return BytesToHexRows(std::span<const BYTE>(table).subspan(kFirstTableCode));
}

// The translation table dialog is not part of the library yet: until it is,
// the table stays as it was, as after Cancel.
bool EditTranslationTable(BOOL codesOnly, TranslationTable &table) {
  return false;
}
