/*
 * Flattens a connection record into text, one line per value in a fixed order, so that two
 * snapshots can be compared line by line. The local helpers share the output vector: number and
 * list both end in text, which does the appending. A field that has no call in the sequence leaves
 * no trace in the result, so a member added to the record needs its own call here before a
 * comparison can notice it.
 */
#include "support/RecordSnapshot.h"

#include "store/ConnectionSettings.h"

std::vector<std::string> RecordSnapshot(const CConnectionSettings& s) {
    std::vector<std::string> lines;
    const auto text = [&](const char* name, const CString& value) {
        lines.push_back(std::string(name) + "=" + value);
    };
    const auto number = [&](const char* name, long long value) {
        text(name, std::to_string(value));
    };
    // Writes the elements under their index and then the count: A and B under Commands give
    // Commands[0]=A, Commands[1]=B and Commands.size=2. An empty array still leaves its .size=0
    // line.
    const auto list = [&](const char* name, const CStringArray& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            text((std::string(name) + "[" + std::to_string(i) + "]").c_str(), values[i]);
        }
        number((std::string(name) + ".size").c_str(), static_cast<long long>(values.size()));
    };
    text("LpdHostAddress", s.m_strLpdHostAddress);
    text("LpdPrinterName", s.m_strLpdPrinterName);
    text("Name", s.m_strName);
    text("HostAddress", s.m_strHostAddress);
    text("PortNumber", s.m_strPortNumber);
    text("DeviceId", s.m_strDeviceId);
    text("DeviceName", s.m_strDeviceName);
    text("Language", s.m_strLanguage);
    text("KeyboardType", s.m_strKeyboardType);
    list("DisplayCodes", s.m_arrDisplayCodes);
    list("PrinterCodes", s.m_arrPrinterCodes);
    number("HostPrintTransform", s.m_bHostPrintTransform);
    text("TransparentCode", s.m_strTransparentCode);
    text("PrinterType", s.m_strPrinterType);
    text("MessageQueue", s.m_strMessageQueue);
    text("Library", s.m_strLibrary);
    text("Font", s.m_strFont);
    text("FormFeed", s.m_strFormFeed);
    text("PrinterModel", s.m_strPrinterModel);
    text("PaperSource1", s.m_strPaperSource1);
    text("PaperSource2", s.m_strPaperSource2);
    text("EnvelopeHopper", s.m_strEnvelopeHopper);
    number("Codepage899", s.m_bCodepage899);
    text("CustomObject", s.m_strCustomObject);
    text("CustomLibrary", s.m_strCustomLibrary);
    list("Commands", s.m_arrCommands);
    text("PrinterCodePage", s.m_strPrinterCodePage);
    text("PrinterPort", s.m_strPrinterPort);
    text("PortSetting", s.m_strPortSetting);
    number("Dbcs", s.m_bDbcs);
    number("Printer", s.m_bPrinter);
    number("AssociatedPrinter", s.m_bAssociatedPrinter);
    number("NumericLock", s.m_bNumericLock);
    number("FormFeedAfterCopy", s.m_bFormFeedAfterCopy);
    number("FullScreen", s.m_bFullScreen);
    number("Echo", s.m_bEcho);
    number("SessionType", s.m_nSessionType);
    number("LocalPort", s.m_wLocalPort);
    return lines;
}
