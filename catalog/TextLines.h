#pragma once

// A list of text lines; as a key/value list each line is key "=" value, its key
// being the text before the first "=" (untrimmed).

#include "platform/WinTypes.h"

#include <string_view>

class CTextLines : public CStringArray {
public:
    // Splits the text into lines: CR LF, LF and CR each end a line.
    void LoadFromText(const char* text);
    // Loads a built-in text; a missing one shows a message box with the error
    // number and leaves the list empty.
    void LoadFromResource(HMODULE module, const char* name, const char* type);

    // Indexes, or -1; both compare without regard to ASCII letter case.
    int FindLine(const CString& text) const;
    int FindKey(const CString& key) const;
    CString GetKeyAt(int index) const;
    // The text after key and "=" of the line found by FindKey; empty if none.
    CString GetValue(const CString& key) const;
    // Sets or appends key=value; an empty value removes the key's line instead.
    void SetValue(const CString& key, const CString& value);
    int AddLine(const CString& text);

    // The text before the first "=", or empty without one.
    static CString KeyOf(const CString& line);

private:
    // Appends the lines of the text, as LoadFromText splits them.
    void SplitLines(std::string_view text);
};
