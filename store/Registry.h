#pragma once

// Registry access through the host's callbacks (g_hostTable), by text paths:
// a root name and a current key path, joined with backslashes. All values are
// UTF-16 text at the host; numbers are decimal text and flags "1" and "0".
// The object holds no handle; opening a key only changes the key path.

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"
#include "store/NameList.h"
#include "store/RegistryException.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Type codes of this class: 1 text, 2 expandable text, 3 32-bit number, 4 binary.
inline constexpr DWORD REG_TYPE_SZ = 1;

struct RegValueInfo {
    DWORD type = 0;
    DWORD size = 0;
};

// Translates a value type between this class's numbering and the host's (both ways).
DWORD MapValueType(DWORD type);

class CRegistry : public CObject {
public:
    CRegistry();

    // HKEY_CLASSES_ROOT, HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE; anything else is ignored.
    void SetRootKey(std::uint32_t rootKey);
    void SetRootKeyName(const CString& name);
    const CString& GetRootKeyName() const { return m_strRootKey; }

    // Appends the path to the current key path; never contacts the host.
    BOOL OpenKey(const CString& keyPath, BOOL create = FALSE);
    void SetKeyPath(const CString& keyPath);
    void ResetKeyPath();
    const CString& GetKeyPath() const { return m_strKeyPath; }
    CString MakeSubKeyPath(const CString& subKey) const;
    CString GetKeyFullPath() const;
    CString GetItemFullPath(const CString& name) const;

    BOOL CreateKey(const CString& subKey);
    BOOL DeleteKey(const CString& subKey);

    BOOL QueryValueInfo(const CString& valueName, RegValueInfo& info);
    long GetValueSize(const CString& valueName);
    BOOL ValueExists(const CString& valueName);
    // Throws ERegistryException when the data cannot be read.
    DWORD GetValue(const CString& valueName, void* buffer, DWORD bufferSize, DWORD* type);
    void SetValue(const CString& valueName, const void* data, DWORD size, DWORD type);
    CString GetStringValue(const CString& valueName);
    void SetStringValue(const CString& valueName, const CString& text);

    void EnumSubKeys(CStringArray& names);
    // The same names in one compact list: the wizard lists every stored
    // connection's.
    CNameList EnumSubKeyNames();
    void EnumValueNames(CStringArray& names);
    void EnumValues(const CString& subKey, CStringArray& names);

    CString GetString(const CString& subKey, const CString& valueName, const CString& defaultText);
    void SetString(const CString& subKey, const CString& valueName, const CString& text);
    int GetInt(std::string_view subKey, const CString& valueName, int defaultValue);
    void SetInt(const CString& subKey, const CString& valueName, int value);
    BOOL GetBool(const CString& subKey, const CString& valueName, BOOL defaultValue);
    void SetBool(const CString& subKey, const CString& valueName, BOOL value);

private:
    // The path of a value of a subkey of the current key, as the current key
    // path joined with the subkey would give it, made in room kept from one
    // read to the next (valid until the next call).
    const CString& SubKeyItemPath(std::string_view subKey, const CString& valueName);
    // The same made whole, where nothing of the last one is kept.
    const CString& MakeItemPath(std::string_view subKey, const CString& valueName);
    // The text of the value at the item path; nullopt when the host has no such
    // value. One size query and one data query, both with the one path. Throws
    // ERegistryException when the data cannot be read.
    std::optional<CString> ReadText(const CString& itemPath, const CString& valueName);
    // Every change of the root or the key path goes through these, which forget
    // the item path made with the old ones.
    void ChangeRootKey(CString rootKey);
    void ChangeKeyPath(CString keyPath);

    CString m_strKeyPath;
    CString m_strRootKey;
    CString m_strItemPath;
    // Whether m_strItemPath begins with the root and the key path as they are,
    // each followed by a backslash; every change of either clears it.
    bool m_bItemPathKept = false;
};
