#pragma once

// The in-memory form of one terminal connection, with its registry layout
// (Load, Save) below HKEY_LOCAL_MACHINE\Software\TAVEK\Corvane.

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"
#include "store/Registry.h"

#include <cstdint>
#include <memory>

// SessionType of the record.
inline constexpr int kSessionTn5250 = 0;
inline constexpr int kSessionTn3270 = 1;
inline constexpr int kSessionAscii = 2;

// The first local port handed out, and the value of a port not yet assigned.
inline constexpr std::uint16_t kFirstLocalPort = 35600;

class CConnectionSettings : public CObject {
public:
    CConnectionSettings();
    ~CConnectionSettings() override;
    CConnectionSettings(const CConnectionSettings&) = delete;
    CConnectionSettings& operator=(const CConnectionSettings&) = delete;

    void Load(const CString& name);
    // Save with the port AllocateLocalPort gives, read before anything is written.
    void Save();
    // Writes the record with that Local Port; reads nothing.
    void Save(std::uint16_t localPort);
    std::uint16_t AllocateLocalPort() const;
    // Host print transform applies to TN5250 printer sessions only, whatever
    // m_bHostPrintTransform says for another session.
    BOOL UsesHostPrintTransform() const;

    // Sets m_bPrinter and m_nSessionType from the ID at the front of m_strDeviceId.
    void DeriveSessionFromDeviceId();

    std::unique_ptr<CRegistry> m_pRegistry;
    CString m_strLpdHostAddress;
    CString m_strLpdPrinterName;
    CString m_strName;
    CString m_strHostAddress;
    CString m_strPortNumber;
    CString m_strDeviceId;
    CString m_strDeviceName;
    CString m_strLanguage;
    CString m_strKeyboardType;
    CStringArray m_arrDisplayCodes;
    CStringArray m_arrPrinterCodes;
    BOOL m_bHostPrintTransform = FALSE;
    CString m_strTransparentCode;
    CString m_strPrinterType;
    CString m_strMessageQueue;
    CString m_strLibrary;
    CString m_strFont;
    CString m_strFormFeed;
    CString m_strPrinterModel;
    CString m_strPaperSource1;
    CString m_strPaperSource2;
    CString m_strEnvelopeHopper;
    BOOL m_bCodepage899 = FALSE;
    CString m_strCustomObject;
    CString m_strCustomLibrary;
    CStringArray m_arrCommands;
    CString m_strPrinterCodePage;
    CString m_strPrinterPort;
    CString m_strPortSetting;
    BOOL m_bDbcs = TRUE;
    BOOL m_bPrinter = FALSE;
    BOOL m_bAssociatedPrinter = FALSE;
    BOOL m_bNumericLock = TRUE;
    BOOL m_bFormFeedAfterCopy = TRUE;
    BOOL m_bFullScreen = FALSE;
    BOOL m_bEcho = FALSE;
    int m_nSessionType = kSessionTn5250;
    std::uint16_t m_wLocalPort = 0;

private:
    void ReadList(const CString& subKey, CStringArray& list);
    void WriteList(const CString& subKey, const CStringArray& list);
};
