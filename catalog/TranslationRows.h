#pragma once

// Translation tables as rows of sixteen two-digit hexadecimal byte values
// separated by commas; twelve rows cover the EBCDIC codes 0x40 to 0xFF.

#include "platform/WinTypes.h"

#include <span>

class CIniFile;

inline constexpr int kBytesPerRow = 16;
// The first EBCDIC code of a table in row form.
inline constexpr int kFirstTableCode = 0x40;

// Fills every byte from the text: each value is a base-16 number (white space and
// a sign accepted, no digits read as 0) and its low 8 bits are kept. A comma after
// a value moves on; anything else leaves the position, so a short row without a
// trailing comma repeats its last value and one with a trailing comma ends in
// zeros.
void ParseHexBytes(const CString& text, std::span<BYTE> bytes);

// Row i into bytes 16i to 16i+15, for the rows that fit into the buffer.
void HexRowsToBytes(const CStringArray& rows, std::span<BYTE> bytes);

// Places the rows so that they end at the end of the table: with n rows that
// fit, row i fills the group (groups - n + i). Of more rows than the table has
// groups only the last ones land inside it; nothing is written before its start.
void HexRowsToTableEnd(const CStringArray& rows, std::span<BYTE> table);

// One row for each complete group of sixteen bytes, without a trailing comma; a
// shorter remainder is dropped.
void BytesToHexRows(std::span<const BYTE> bytes, CStringArray& rows);
CStringArray BytesToHexRows(std::span<const BYTE> bytes);

// Applies a language's override section (rows of a decimal count and that many
// code:value pairs) to the rows of a table that starts at EBCDIC 0x40. Every row
// is rewritten in row form; what an old row had beyond that length (a trailing
// comma) is kept. Pairs whose code falls outside the table are skipped.
void ApplyLanguageOverrides(const CIniFile& ini, const CString& section, CStringArray& rows);
void ApplyLanguageOverrides(const CString& fileName, const CString& section, CStringArray& rows);
