/*
 * Fills a connection record with fixed sample settings for tests, the same for every kind except
 * the device id and the host print transform flag. The session is derived from the device id at
 * the end, so a caller gets a record whose parts agree.
 */
#include "support/FilledRecord.h"

#include "store/ConnectionSettings.h"

namespace qorvel::test {

void FillRecord(CConnectionSettings& s, RecordKind kind) {
    s.m_strName = "Main";
    s.m_strHostAddress = "as400.example";
    s.m_strPortNumber = "23";
    s.m_strDeviceName = "DEV1";
    s.m_strLanguage = "37,\"English (United States)\"";
    s.m_strKeyboardType = "101,\"Enhanced Keyboard\"";
    s.m_strLpdHostAddress = "lpd.example";
    s.m_strLpdPrinterName = "lp0";
    s.m_arrDisplayCodes = {"00,01", "02,03"};
    s.m_arrPrinterCodes = {"10,11", "12,13", "14,15"};
    s.m_arrCommands = {"Bold=1B,45", "Normal=1B,46"};
    s.m_strPrinterType = "03,\"HP LaserJet\"";
    s.m_strPrinterPort = "01,\"LPT1\"";
    s.m_strPortSetting = "9600,N,8,1,X";
    s.m_strPrinterCodePage = "00,\"437\"";
    s.m_strTransparentCode = "6A,5B,79,00";
    s.m_strMessageQueue = "QSYSOPR";
    s.m_strLibrary = "*LIBL";
    s.m_strFont = "011";
    s.m_strFormFeed = "CUT";
    s.m_strPrinterModel = "*HP4";
    s.m_strPaperSource1 = "1";
    s.m_strPaperSource2 = "2";
    s.m_strEnvelopeHopper = "3";
    s.m_bCodepage899 = TRUE;
    s.m_strCustomObject = "OBJ";
    s.m_strCustomLibrary = "LIB";
    s.m_bFullScreen = TRUE;
    s.m_bFormFeedAfterCopy = FALSE;
    s.m_bAssociatedPrinter = TRUE;
    s.m_bNumericLock = FALSE;
    s.m_bEcho = TRUE;
    // This flag alone separates the two printer kinds, which share one device id in the switch
    // below.
    s.m_bHostPrintTransform = kind == RecordKind::PrinterHpt;
    switch (kind) {
    case RecordKind::Tn5250Display:
        s.m_strDeviceId = "07,\"3477-FC\"";
        break;
    case RecordKind::Tn3270Display:
        s.m_strDeviceId = "21,\"3278-2\"";
        break;
    case RecordKind::Tn5250Printer:
    case RecordKind::PrinterHpt:
        s.m_strDeviceId = "10,\"3812-1\"";
        break;
    case RecordKind::Ascii:
        s.m_strDeviceId = "40,\"VT100\"";
        break;
    }
    // Has to come after the switch, since it works from the id set there; run earlier, it would
    // derive the session from whatever id the record held before.
    s.DeriveSessionFromDeviceId();
}

} // namespace qorvel::test
