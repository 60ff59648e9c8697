#pragma once

// Reader of a built-in INI text: a file name selects the resource (its name
// without directory, upper case, "." made "_", type "RT_TEXT"); comment lines
// (";" after optional white space) are dropped when it is read.

#include "catalog/TextLines.h"
#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

#include <memory>

class CIniFile : public CObject {
public:
    explicit CIniFile(const CString& fileName);
    // Reads the given text instead of the built-in one.
    CIniFile(const CString& fileName, const char* text);
    // The built-in text of that file name, read once and then shared: a built-in
    // text never changes while the program runs, and the pages read the same
    // catalog for one list after another. Every file name that selects the same
    // resource shares one reading (its FileName is the first one's). A missing
    // text is read (and its message shown) anew each time, as by the constructor.
    static std::shared_ptr<const CIniFile> BuiltIn(const CString& fileName);

    // The value of the section's first line with exactly that key; the default
    // when it is missing or empty.
    CString GetString(const CString& section, const CString& key, const CString& defaultText) const;
    // Every key=value line of the section, rebuilt as key "=" trimmed value.
    void GetSection(const CString& section, CStringArray& lines) const;
    // The index of the line "[" section "]" (ASCII case ignored), or -1.
    int FindSection(const CString& section) const;

    static BOOL IsSectionHeader(const CString& line);
    static CString GetKeyPart(const CString& line);
    static CString GetValuePart(const CString& line, const CString& key);

    // The name of the resource that a file name selects.
    static CString ResourceName(const CString& fileName);

    const CTextLines& Lines() const { return m_lines; }
    const CString& FileName() const { return m_strFileName; }

private:
    void RemoveComments();

    CTextLines m_lines;
    CString m_strFileName;
};
