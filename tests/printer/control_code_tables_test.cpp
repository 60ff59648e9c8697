// The printer's two tables from the printer file of its type: the control-code
// rows, read again each time, and the translation rows, made once from the
// catalog's [PRN] rows and the language's overrides in the printer file.

#include <gtest/gtest.h>

#include <utility>

#include "catalog/CatalogLookups.h"
#include "catalog/DbcsCatalogs.h"
#include "catalog/TextHelpers.h"
#include "printer/ControlCodeTables.h"
#include "shell/CommandLine.h"
#include "store/ConnectionSettings.h"
#include "support/UiTestHarness.h"

namespace {

constexpr const char* kHpLaser = "81,HP Laser Jet II/III Series";
constexpr const char* kEpsonFx = "85,EPSON FX Series";

CStringArray PlainPrinterRows() {
    return ReadCatalogSection(GetModuleDirectory() + kCatalogDatabase, "PRN", FALSE);
}

// The byte of the rows for an EBCDIC code from 0x40 up.
CString ByteOf(const CStringArray& rows, int code) {
    const int offset = code - kFirstTableCode;
    return rows.at(static_cast<std::size_t>(offset / 16)).substr(3 * (offset % 16), 2);
}

class ControlCodeTablesTest : public testing::Test {
protected:
    void SetUp() override { m_dbcs = std::exchange(g_bDbcsCatalogs, 0); }
    void TearDown() override { g_bDbcsCatalogs = m_dbcs; }

    UiTestHarness ui; // captures the message box of a missing printer file
    CConnectionSettings settings;

private:
    DWORD m_dbcs = 0;
};

TEST_F(ControlCodeTablesTest, TablesComeFromThePrinterFileOfTheType) {
    const struct {
        const char* type;
        const char* language;
        std::size_t commands;
        const char* firstCommand;
        const char* at4A; // printer rows' bytes for EBCDIC 0x4A and 0x4F; null: plain [PRN]
        const char* at4F;
    } cases[] = {
        {kHpLaser, "00,\"U.S. English\"", 34,
         "05,1B,26,6B,30,53,00,00,00,00,00,00,00,00,00,00;10 cpi", "9B", "B3"},
        {kEpsonFx, "00,\"U.S. English\"", 34,
         "02,1B,50,00,00,00,00,00,00,00,00,00,00,00,00,00;10 cpi", "9B", "7C"},
        // No override section of that name, or no name at all.
        {kHpLaser, "13,\"Thai\"", 34, nullptr, nullptr, nullptr},
        {kHpLaser, "", 34, nullptr, nullptr, nullptr},
    };
    const CStringArray plain = PlainPrinterRows();
    ASSERT_EQ(plain.size(), 12U);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.language);
        CConnectionSettings record;
        record.m_strLanguage = c.language;
        PreparePrinterTable(record, c.type);
        ReloadControlCodes(record, c.type);
        ASSERT_EQ(record.m_arrCommands.size(), c.commands);
        if (c.firstCommand != nullptr) {
            EXPECT_EQ(record.m_arrCommands.front(), c.firstCommand);
        }
        ASSERT_EQ(record.m_arrPrinterCodes.size(), 12U);
        if (c.at4A == nullptr) {
            EXPECT_EQ(record.m_arrPrinterCodes, plain);
            continue;
        }
        EXPECT_EQ(ByteOf(record.m_arrPrinterCodes, 0x4A), c.at4A);
        EXPECT_EQ(ByteOf(record.m_arrPrinterCodes, 0x4F), c.at4F);
        EXPECT_EQ(ByteOf(plain, 0x4A), "5B");
        // Codes without an override keep the [PRN] value.
        EXPECT_EQ(ByteOf(record.m_arrPrinterCodes, 0x4B), ByteOf(plain, 0x4B));
    }
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(ControlCodeTablesTest, RowsAlreadyThereStayAndCodesAreReplaced) {
    settings.m_strLanguage = "00,\"U.S. English\"";
    settings.m_arrPrinterCodes = {"41,42"};
    settings.m_arrCommands = {"stale", "rows"};
    PreparePrinterTable(settings, kEpsonFx);
    EXPECT_EQ(settings.m_arrPrinterCodes, (CStringArray{"41,42"}));
    ReloadControlCodes(settings, kHpLaser);
    ReloadControlCodes(settings, kHpLaser);
    ASSERT_EQ(settings.m_arrCommands.size(), 34U);
    EXPECT_NE(settings.m_arrCommands.front(), "stale");
}

// A type that the catalog does not know names no printer file: the missing
// text is reported, no control codes come, the rows are the plain [PRN] rows.
TEST_F(ControlCodeTablesTest, UnknownTypeGivesNoCodesAndPlainRows) {
    for (const char* type : {"99,No Such Printer", "", "81,\"HP Laser Jet II/III Series\""}) {
        SCOPED_TRACE(type);
        CConnectionSettings record;
        record.m_strLanguage = "00,\"U.S. English\"";
        record.m_arrCommands = {"stale"};
        PreparePrinterTable(record, type);
        ReloadControlCodes(record, type);
        EXPECT_TRUE(record.m_arrCommands.empty());
        EXPECT_EQ(record.m_arrPrinterCodes, PlainPrinterRows());
        EXPECT_EQ(GetPrinterFilePath(type), GetModuleDirectory());
    }
    EXPECT_FALSE(ui.MessageBoxes().empty());
}

TEST_F(ControlCodeTablesTest, LanguageNameIsTheNamePartOfTheChoice) {
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {
        {"00,\"U.S. English\"", "U.S. English"},
        {"05,Belgian", "Belgian"},
        {"", ""},
        {"11,\"\"", ""},
        {"Dutch", "Dutch"},
    };
    for (const auto& c : cases) {
        settings.m_strLanguage = c.stored;
        EXPECT_EQ(GetLanguageName(settings), c.name) << c.stored;
    }
}

} // namespace
