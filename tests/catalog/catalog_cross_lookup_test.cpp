// Cross lookups in the catalog database: printer type to control-code file,
// host printer model to host code and back.

#include <gtest/gtest.h>

#include "catalog/CatalogSection.h"
#include "catalog/CrossLookup.h"
#include "catalog_test_support.h"

namespace catalog_test {
namespace {

// The search text is the whole stored value with its ID in front. The name alone, added quotes,
// other letter case or a trailing blank all miss, and a miss gives an empty string, not an error.
TEST(CrossLookupTest, PrinterTypeSelectsItsControlCodeFile) {
    struct Case {
        const char* printerType;
        const char* file;
    };
    const Case cases[] = {
        {"81,HP Laser Jet II/III Series", "HP.INI"},
        {"82,IBM Laser Printer (HP Mode)", "IBMLASR.INI"},
        {"83,IBM 4201 Proprinter", "IBM4201.INI"},
        {"84,IBM 4202 Proprinter XL", "IBM4202.INI"},
        {"85,EPSON FX Series", "EPSONFX.INI"},
        {"86,EPSON LQ Series", "EPSONLQ.INI"},
        {"87,Panasonic KX-P109x IBM Mode", "PAN109X.INI"},
        // The two OKI entries name each other's file, as the database has it.
        {"88,OKI Microline 19X/29x/39x IBM Mode", "OKI321.INI"},
        {"89,OKI Microline 321 IBM Mode", "OKIX9X.INI"},
        {"8A,Null Command", "NULL.INI"},
        // Double-byte entries are not filtered out of a lookup.
        {"C1,IBM ROM Printer", "IBM5577.PRT"},
        {"CC,Null Command", "NULL.PRT"},
        // The comparison is exact.
        {"81,\"HP Laser Jet II/III Series\"", ""},
        {"81,hp laser jet II/III Series", ""},
        {"81,HP Laser Jet II/III Series ", ""},
        {"HP Laser Jet II/III Series", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printerType);
        EXPECT_EQ(LookupPrinterFile(c.printerType), c.file);
    }
}

// FALSE goes from model to host code, TRUE from host code to model. Each pair is checked both
// ways, with the ID as part of the model text.
TEST(CrossLookupTest, HostPrinterModelBothWays) {
    struct Case {
        const char* model;
        const char* code;
    };
    const Case cases[] = {
        {"00,IBM 2380 Personal Printer Series II", "*IBM2380"},
        {"04,IBM 3812 Page Printer", "*IBM3812"},
        {"30,HP LaserJet Series II", "*HPII"},
        {"50,Epson EPL-7000", "*EPEPL7000"},
        {"60,Okidata Microline 591 - IBM Mode", "*OKI591IBM"},
        {"7D,Other Printer", "*WSCST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(LookupHostPrinterModel(c.model, FALSE), c.code);
        EXPECT_EQ(LookupHostPrinterModel(c.code, TRUE), c.model);
    }
    // The direction is not worked out from the text: a code passed as a model, or a model passed
    // as a code, finds nothing and gives an empty string, as an unknown code does.
    EXPECT_EQ(LookupHostPrinterModel("*IBM2380", FALSE), "");
    EXPECT_EQ(LookupHostPrinterModel("00,IBM 2380 Personal Printer Series II", TRUE), "");
    EXPECT_EQ(LookupHostPrinterModel("*NOSUCH", TRUE), "");
}

TEST(CrossLookupTest, EveryHostPrinterModelRoundTrips) {
    const ScopedDbcsCatalogs none(0);
    const CStringArray models = ReadCatalogSection("Sys5250.ini", "Host Printer Model", TRUE);
    // Without the fixed count, an empty list would let the loop below pass without checking
    // anything.
    ASSERT_EQ(models.size(), 126u);
    for (const CString& model : models) {
        SCOPED_TRACE(model);
        const CString code = LookupHostPrinterModel(model, FALSE);
        // An empty code means that the first lookup missed, so the way back would have nothing to
        // search for.
        ASSERT_FALSE(code.empty());
        // This holds only while no two models share a code: the reversed lookup stops at the first
        // entry with the value, so the second of two such models would come back as the first.
        EXPECT_EQ(LookupHostPrinterModel(code, TRUE), model);
    }
}

TEST(CrossLookupTest, ReversedLookupFindsTheFirstEntryWithTheValue) {
    // With TRUE the value is searched in the second section and the answer is taken from the
    // first: "HP.INI" is found in PRNFILE and its key leads to the entry in PRINT.
    EXPECT_EQ(CrossLookup("PRINT", "PRNFILE", "HP.INI", "", TRUE), "81,HP Laser Jet II/III Series");
    EXPECT_EQ(CrossLookup("PRINT", "PRNFILE", "EPSONLQ2.PRT", "", TRUE), "C7,SCS Printer");
    // Without a match the default key answers.
    EXPECT_EQ(CrossLookup("PRINT", "PRNFILE", "NOSUCH", "0009", FALSE), "NULL.INI");
    // The value does exist in PRINT, but the section that should answer does not, and the default
    // key is empty, so the result is empty too.
    EXPECT_EQ(CrossLookup("PRINT", "No Such Section", "81,HP Laser Jet II/III Series", "", FALSE),
              "");
}

} // namespace
} // namespace catalog_test
