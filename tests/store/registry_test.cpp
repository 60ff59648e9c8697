// The registry access class over the host's callbacks.

#include "catalog/TextHelpers.h"
#include "store/HostTable.h"
#include "store/Registry.h"
#include "support/MemoryRegistryHost.h"

#include <gtest/gtest.h>

namespace {

using Op = MemoryRegistryHost::Op;

// The key the fixture's reader stands on, written with its root in front because the host's own
// calls take full paths, while the reader is given root and key path separately.
constexpr const char* kBase = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";

class RegistryTest : public ::testing::Test {
protected:
    // The reader is opened on the same key that is then made in the host as kBase, so paths given
    // to m_reg are relative to kBase and those given to m_host must start with it.
    RegistryTest() {
        m_reg.SetRootKeyName("HKEY_LOCAL_MACHINE");
        m_reg.OpenKey("Software\\TAVEK\\Corvane");
        m_host.CreateKeyPath(kBase);
    }

    // Declared before m_scope, which is built from it: members are destroyed in reverse order, so
    // the host is still there when the scope ends.
    MemoryRegistryHost m_host;
    ScopedRegistryHost m_scope{m_host};
    CRegistry m_reg;
};

TEST(RegistryPaths, OpenKeyAppendsAndRootsSelectByHandle) {
    CRegistry reg;
    EXPECT_EQ(reg.GetRootKeyName(), "HKEY_CURRENT_USER");
    EXPECT_EQ(reg.GetKeyFullPath(), "HKEY_CURRENT_USER");
    EXPECT_TRUE(reg.OpenKey("A"));
    EXPECT_TRUE(reg.OpenKey("B"));
    EXPECT_EQ(reg.GetKeyPath(), "A\\B");
    EXPECT_EQ(reg.GetItemFullPath("v"), "HKEY_CURRENT_USER\\A\\B\\v");
    EXPECT_EQ(reg.MakeSubKeyPath("C"), "A\\B\\C");
    // Joined to an empty key path, a sub key must come out as plain "C", without a leading
    // backslash.
    reg.ResetKeyPath();
    EXPECT_EQ(reg.MakeSubKeyPath("C"), "C");

    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.GetRootKeyName(), "HKEY_LOCAL_MACHINE");
    // A handle that is not accepted leaves the root as it was, so HKEY_LOCAL_MACHINE from the call
    // before is expected again.
    reg.SetRootKey(0x80000003u); // HKEY_USERS is not one of the three
    EXPECT_EQ(reg.GetRootKeyName(), "HKEY_LOCAL_MACHINE");
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_EQ(reg.GetRootKeyName(), "HKEY_CLASSES_ROOT");
}

TEST(RegistryTypes, MapValueTypeSwapsNumberAndBinaryBothWays) {
    const std::pair<DWORD, DWORD> cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 3}, {0, 0}, {7, 0}};
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(MapValueType(from), to) << from;
        // Type 7 maps to 0, and 0 cannot lead back to 7, so the way back is checked only for types
        // that have a counterpart: 3 gives 4, and 4 gives 3 again.
        if (to != 0) {
            EXPECT_EQ(MapValueType(to), from) << to;
        }
    }
}

TEST_F(RegistryTest, ScopedReadUsesFullPathAndRestoresKeyPath) {
    m_host.SetText(std::string(kBase) + "\\Main\\Port Number", "23");
    EXPECT_EQ(m_reg.GetString("Main", "Port Number", "x"), "23");
    EXPECT_EQ(m_reg.GetKeyPath(), "Software\\TAVEK\\Corvane");
    // The host's record of queries shows where the read really went. It must not be empty, or the
    // loop below would pass without checking anything.
    const auto paths = m_host.Paths(Op::QueryValue);
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        EXPECT_EQ(path, "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\Port Number");
    }
}

// One reader's reads of a value of every subkey, each path made from the one
// before: subkeys and value names of every length up to beyond two words, one
// after another, longer and shorter, each read where its own path leads.
TEST_F(RegistryTest, ReadsOfSubkeysOfEveryLengthEachFindTheirOwnValue) {
    // Consecutive letters from the given one: name('b', 3) is "bcd". Different first letters keep
    // the names of one round apart.
    const auto name = [](char first, std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += static_cast<char>(first + i % 26);
        }
        return text;
    };
    std::vector<std::pair<std::string, std::string>> items;
    // Sub key and value name have 21 letters together. At length 3, "abc" goes with 18 capitals,
    // then 18 small letters go with "BCD". All full paths are therefore equally long and differ
    // only in their letters and in where the last backslash stands.
    for (std::size_t length = 1; length <= 20; ++length) {
        items.emplace_back(name('a', length), name('A', 21 - length));
        items.emplace_back(name('b', 21 - length), name('B', length));
    }
    // Everything is stored before the first read, so a read that goes astray can meet another
    // item's index and show it, instead of finding nothing.
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_host.SetText(std::string(kBase) + "\\" + items[i].first + "\\" + items[i].second,
                       std::to_string(i));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].first + "\\" + items[i].second);
        // The defaults -1 and "-" are no item's index, so a value that was not found cannot pass
        // for a right one.
        EXPECT_EQ(m_reg.GetInt(items[i].first, items[i].second, -1), static_cast<int>(i));
        EXPECT_EQ(m_reg.GetString(items[i].first, items[i].second, "-"), std::to_string(i));
    }
}

TEST_F(RegistryTest, ReadsOfSubkeysFollowEveryChangeOfRootAndKeyPath) {
    // Paths of one length throughout, so that only their text tells them apart.
    m_host.CreateKeyPath("HKEY_LOCAL_MACHINE\\K1");
    m_host.CreateKeyPath("HKEY_LOCAL_MACHINE\\K2");
    m_host.CreateKeyPath("HKEY_CURRENT_USER\\K2");
    // Each value has its own number, so a wrong result tells which key was read instead: 21 is
    // K2\A under the local machine, 31 the same path under the current user.
    m_host.SetText("HKEY_LOCAL_MACHINE\\K1\\A\\v", "11");
    m_host.SetText("HKEY_LOCAL_MACHINE\\K2\\A\\v", "21");
    m_host.SetText("HKEY_LOCAL_MACHINE\\K2\\B\\v", "22");
    m_host.SetText("HKEY_CURRENT_USER\\K2\\A\\v", "31");
    m_host.SetText("HKEY_LOCAL_MACHINE\\K2\\A\\B\\v", "41");
    CRegistry reg;
    reg.SetRootKeyName("HKEY_LOCAL_MACHINE");
    reg.SetKeyPath("K1");
    EXPECT_EQ(reg.GetInt("A", "v", 0), 11);
    reg.SetKeyPath("K2");
    EXPECT_EQ(reg.GetInt("A", "v", 0), 21);
    EXPECT_EQ(reg.GetInt("B", "v", 0), 22);
    // Only the root changes here. The key path K2 stays, so the same call must now give 31 instead
    // of 21.
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(reg.GetInt("A", "v", 0), 31);
    reg.SetRootKeyName("HKEY_LOCAL_MACHINE");
    EXPECT_EQ(reg.GetInt("A", "v", 0), 21);
    // Reset and OpenKey lead to the same path as SetKeyPath("K1") did, and must give the same
    // value.
    reg.ResetKeyPath();
    reg.OpenKey("K1");
    EXPECT_EQ(reg.GetInt("A", "v", 0), 11);
    reg.SetKeyPath("K2");
    EXPECT_EQ(reg.GetInt("A", "v", 0), 21);
    // OpenKey appends, so the path is now K2\A and sub key B means K2\A\B with 41, not K2\B with
    // 22.
    reg.OpenKey("A");
    EXPECT_EQ(reg.GetInt("B", "v", 0), 41);
    reg.SetKeyPath("K2");
    // A write in the scope of a subkey, then reads beside it.
    reg.SetString("C", "w", "x");
    EXPECT_EQ(reg.GetInt("A", "v", 0), 21);
    EXPECT_EQ(reg.GetString("C", "w", ""), "x");
    EXPECT_EQ(reg.GetInt("B", "v", 0), 22);
}

TEST_F(RegistryTest, SetStringCreatesKeyAndStoresUtf16Text) {
    m_reg.SetString("Main\\Display Setting", "LPD Host Address", "hôst");
    // One create call with the whole path makes both levels, Main and Display Setting. The
    // fixture's own CreateKeyPath does not show up in this record.
    EXPECT_EQ(m_host.Paths(Op::CreateKey),
              std::vector<std::string>{std::string(kBase) + "\\Main\\Display Setting"});
    const std::string item = std::string(kBase) + "\\Main\\Display Setting\\LPD Host Address";
    // Type 1 is REG_SZ, the registry's NUL-terminated text.
    EXPECT_EQ(m_host.GetType(item), 1u);
    // "hôst" is four UTF-16 units plus the NUL.
    EXPECT_EQ(m_host.GetRaw(item), std::string("h\0\xF4\0s\0t\0\0\0", 10));
    EXPECT_EQ(m_reg.GetString("Main\\Display Setting", "LPD Host Address", ""), "hôst");
    EXPECT_EQ(m_reg.GetKeyPath(), "Software\\TAVEK\\Corvane");
}

// The byte FF never occurs in UTF-8, and C3 is a lead byte with nothing after it. Each becomes one
// U+FFFD, so what is read back is the replaced text and not the bytes that were passed in.
TEST_F(RegistryTest, MalformedUtf8IsStoredAsReplacementCharacters) {
    m_reg.SetString("Main", "v", "a\xFF\xC3");
    // 'a', U+FFFD, U+FFFD, NUL.
    EXPECT_EQ(m_host.GetRaw(std::string(kBase) + "\\Main\\v"),
              std::string("a\0\xFD\xFF\xFD\xFF\0\0", 8));
    EXPECT_EQ(m_reg.GetString("Main", "v", ""), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(RegistryTest, NumbersAndFlagsAreDecimalText) {
    m_reg.SetInt("Main", "n", -20);
    // A flag is stored as "1" for any nonzero value, so 5 does not reach the host as "5".
    m_reg.SetBool("Main", "on", 5);
    m_reg.SetBool("Main", "off", FALSE);
    EXPECT_EQ(m_host.GetText(std::string(kBase) + "\\Main\\n"), "-20");
    EXPECT_EQ(m_host.GetText(std::string(kBase) + "\\Main\\on"), "1");
    EXPECT_EQ(m_host.GetText(std::string(kBase) + "\\Main\\off"), "0");
    EXPECT_EQ(m_reg.GetInt("Main", "n", 0), -20);
    // Both defaults are the opposite of what was stored, so a read that missed its value would
    // fail the check.
    EXPECT_TRUE(m_reg.GetBool("Main", "on", FALSE));
    EXPECT_FALSE(m_reg.GetBool("Main", "off", TRUE));
}

// Leading blanks and a sign are accepted, but anything after the digits refuses the whole text.
// Numbers beyond an int stop at its limits, as 2147483648 gives 2147483647. Empty text is 0, while
// a lone blank is refused. The last three cases hold a fullwidth 2, an Arabic-Indic 3 and U+0130,
// whose low byte is that of '0'; none may count as a digit.
TEST_F(RegistryTest, GetIntFollowsTheDecimalRule) {
    const struct {
        const char* text;
        // 99 is the default handed to GetInt and so marks text that was refused.
        int expected;
    } cases[] = {
        {"12", 12},
        {" 12", 12},
        {"-3", -3},
        {"", 0},
        {"12abc", 99},
        {"1.5", 99},
        {"12 ", 99},
        {"0x10", 99},
        {"+7", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {" ", 99},
        {"007", 7},
        {"123456789", 123456789},
        {"1234567890", 1234567890},
        {"2147483648", 2147483647},
        {"1\xEF\xBC\x92", 99},
        {"\xD9\xA3", 99},
        {"1\xC4\xB0", 99},
    };
    for (const auto& c : cases) {
        m_host.SetText(std::string(kBase) + "\\Main\\v", c.text);
        EXPECT_EQ(m_reg.GetInt("Main", "v", 99), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(m_reg.GetInt("Main", "missing", 99), 99);
    EXPECT_TRUE(m_reg.GetBool("Main", "missing", TRUE));
}

TEST_F(RegistryTest, ZeroLengthValueReadsAsEmptyNotDefault) {
    m_host.SetRaw(std::string(kBase) + "\\Main\\v", 1, "");
    EXPECT_EQ(m_reg.GetString("Main", "v", "default"), "");
    EXPECT_EQ(m_reg.GetString("Main", "other", "default"), "default");
    // The size keeps the two cases apart: 0 for a value that exists without data, -1 for one that
    // does not exist.
    EXPECT_EQ(m_reg.GetValueSize("Main\\v"), 0);
    EXPECT_EQ(m_reg.GetValueSize("Main\\other"), -1);
}

TEST_F(RegistryTest, FailedDataReadThrowsWithValueNameAndRestoresPath) {
    m_host.SetText(std::string(kBase) + "\\Main\\Host Address", "h");
    // The value exists and only the reading of its data fails. That must raise an exception and
    // not quietly give the default, as a missing value does.
    m_host.SetFailDataReads(true);
    try {
        m_reg.GetString("Main", "Host Address", "");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.m_strError, "Failed to get data for 'Host Address'");
        EXPECT_STREQ(e.what(), "Failed to get data for 'Host Address'");
    }
    // The exception left GetString in the middle of its work below Main, and the key path must be
    // restored on that way out too.
    EXPECT_EQ(m_reg.GetKeyPath(), "Software\\TAVEK\\Corvane");
}

TEST_F(RegistryTest, EnumeratesSubKeysAndValueNamesInHostOrder) {
    m_host.CreateKeyPath(std::string(kBase) + "\\Main");
    m_host.CreateKeyPath(std::string(kBase) + "\\Zweig Ä");
    m_host.CreateKeyPath(std::string(kBase) + "\\alpha");
    CStringArray names;
    m_reg.EnumSubKeys(names);
    // Names keep the order in which the host's keys were made; a sort that ignores case would move
    // "alpha" to the front.
    EXPECT_EQ(names, (CStringArray{"Main", "Zweig Ä", "alpha"}));

    m_host.SetText(std::string(kBase) + "\\Main\\Codes\\00", "a");
    m_host.SetText(std::string(kBase) + "\\Main\\Codes\\01", "b");
    m_host.SetText(std::string(kBase) + "\\Main\\Codes\\Längerer Name", "c");
    m_reg.EnumValues("Main\\Codes", names);
    EXPECT_EQ(names, (CStringArray{"00", "01", "Längerer Name"}));
    EXPECT_EQ(m_reg.GetKeyPath(), "Software\\TAVEK\\Corvane");

    // Main has the sub key Codes but no values. Sub keys must not be listed as values, and the
    // names left in the list by the call before must go. A missing key gives an empty list in the
    // same way.
    m_reg.EnumValues("Main", names);
    EXPECT_TRUE(names.empty());
    m_reg.EnumValues("Missing", names);
    EXPECT_TRUE(names.empty());
}

// A listing is decoded again whenever the host's answer differs from the one
// before, also in one letter of a name of the same length.
TEST_F(RegistryTest, ASecondListingGivesTheNamesTheHostHasThen) {
    m_host.CreateKeyPath(std::string(kBase) + "\\Main");
    m_host.CreateKeyPath(std::string(kBase) + "\\Other");
    CStringArray names;
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, (CStringArray{"Main", "Other"}));
    // The host has not changed in between, so a repeated listing must give the same names, neither
    // doubled nor lost.
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, (CStringArray{"Main", "Other"}));

    // "Mail" replaces "Main" with a name of the same length that differs in its last letter, and
    // comes last because it was made last.
    m_reg.DeleteKey("Main");
    m_reg.CreateKey("Mail");
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, (CStringArray{"Other", "Mail"}));

    // The second reader's key gets the two names m_reg has just listed, in the opposite order. The
    // answers are equally long, so only their content tells them apart.
    m_host.CreateKeyPath(std::string(kBase) + "\\Other\\Mail");
    m_host.CreateKeyPath(std::string(kBase) + "\\Other\\Other");
    CRegistry other;
    other.SetRootKeyName("HKEY_LOCAL_MACHINE");
    other.OpenKey("Software\\TAVEK\\Corvane\\Other");
    other.EnumSubKeys(names);
    EXPECT_EQ(names, (CStringArray{"Mail", "Other"}));
    m_reg.DeleteKey("Other");
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, CStringArray{"Mail"});
    // This reader's own key was deleted through m_reg, so it must list nothing instead of the
    // names it had before.
    other.EnumSubKeys(names);
    EXPECT_TRUE(names.empty());
}

// Short ASCII data is read in place, anything else as UTF-16: the text is the
// same either way, up to the first NUL unit or the end of the data.
TEST_F(RegistryTest, ValueTextOfEveryLengthEndsAtItsNulOrItsLastWholeUnit) {
    const std::string item = std::string(kBase) + "\\Main\\Value";
    // Length 0 covers data without a single byte as well as a lone NUL; both read as empty text
    // and not as the default.
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string text(length, '7');
        // The length is given because a plain literal would end at its first zero byte. The
        // helper's output has no NUL, so the cases add one where they want it.
        const std::string nul("\0\0", 2);
        const struct {
            std::string bytes;
            // At length 2, the first four cases all read "77": ended, not ended, followed by half
            // a unit, and followed by text behind the NUL. The last two end in U+00FC and U+0141;
            // the low byte of U+0141 is that of 'A', so only its high byte shows that it is not
            // ASCII.
            std::string read;
        } cases[] = {
            {ToUtf16LeUnits(text) + nul, text},
            {ToUtf16LeUnits(text), text},
            {ToUtf16LeUnits(text) + "x", text},
            {ToUtf16LeUnits(text) + nul + ToUtf16LeUnits("after"), text},
            {ToUtf16LeUnits(text) + std::string("\xFC\0", 2) + nul, text + "\xC3\xBC"},
            {ToUtf16LeUnits(text) + std::string("\x41\x01", 2), text + "\xC5\x81"},
        };
        for (const auto& c : cases) {
            m_host.SetRaw(item, 1, c.bytes);
            EXPECT_EQ(m_reg.GetString("Main", "Value", "default"), c.read) << length;
        }
    }
}

// A number's plain digits are read in place, anything else as text by the
// decimal rule: the number is the same either way, for digits of every count up
// to and beyond what an int holds, ended or not, and with anything after them.
TEST_F(RegistryTest, NumbersOfEveryLengthReadAsTheirText) {
    const std::string item = std::string(kBase) + "\\Main\\Value";
    const std::string nul("\0\0", 2);
    for (std::size_t length = 0; length <= 12; ++length) {
        std::string digits;
        for (std::size_t i = 0; i < length; ++i) {
            // Gives 1, 8, 6, 4, 2, 9, 7, 5, 3 and then starts again, without any 0. Ten digits
            // make 1864297531, which an int still holds; eleven do not fit.
            digits += static_cast<char>('1' + (i * 7) % 9);
        }
        // Besides ended and unended digits, these put units next to them that are easily mistaken:
        // 0x0131 has the low byte of '1' and 0x0100 that of a NUL, so a reader looking at low
        // bytes alone would take a wrong number.
        const std::string shapes[] = {
            ToUtf16LeUnits(digits) + nul,
            ToUtf16LeUnits(digits),
            ToUtf16LeUnits(digits) + "x",
            ToUtf16LeUnits(digits) + nul + ToUtf16LeUnits("7"),
            ToUtf16LeUnits(digits) + ToUtf16LeUnits("x") + nul,
            ToUtf16LeUnits(digits) + ToUtf16LeUnits(" ") + nul,
            ToUtf16LeUnits(digits) + ToUtf16LeUnits(":") +
                nul, // the units after '9' and before '0'
            ToUtf16LeUnits(digits) + ToUtf16LeUnits("/") + nul,
            ToUtf16LeUnits("-" + digits) + nul,
            ToUtf16LeUnits("0" + digits) + nul,
            ToUtf16LeUnits(digits) + std::string("\x31\x01", 2) + nul,
            std::string("\x31\x01", 2) + ToUtf16LeUnits(digits) + nul,
            ToUtf16LeUnits(digits) + std::string("\x00\x01", 2) + nul,
            ToUtf16LeUnits(digits) + std::string("\xFC\0", 2) + nul,
        };
        for (std::size_t shape = 0; shape < std::size(shapes); ++shape) {
            m_host.SetRaw(item, 1, shapes[shape]);
            const CString text = m_reg.GetString("Main", "Value", "");
            // The expected number is not written out: GetInt must agree with the decimal rule
            // applied to the text GetString reads from the same data, with the same default on
            // both sides.
            EXPECT_EQ(m_reg.GetInt("Main", "Value", 99), StringToInt(text, 99))
                << length << " digits, shape " << shape << ": \"" << text << '"';
        }
    }
}

TEST_F(RegistryTest, CreateAndDeleteKeyReturnHostResult) {
    EXPECT_TRUE(m_reg.CreateKey("Main\\Printer Setting\\Commands"));
    EXPECT_TRUE(m_host.HasKey(std::string(kBase) + "\\Main\\Printer Setting\\Commands"));
    // A key that still has a sub key can be deleted, and its parent stays. Deleting it a second
    // time reports the host's failure as false.
    EXPECT_TRUE(m_reg.DeleteKey("Main\\Printer Setting"));
    EXPECT_FALSE(m_host.HasKey(std::string(kBase) + "\\Main\\Printer Setting"));
    EXPECT_TRUE(m_host.HasKey(std::string(kBase) + "\\Main"));
    EXPECT_FALSE(m_reg.DeleteKey("Main\\Printer Setting"));
}

// Without a host table every operation degrades silently.
TEST(RegistryWithoutHost, ReadsDefaultListsEmptyWritesNothing) {
    // The table is global, so it is put back at the end for later tests. The checks are EXPECT,
    // which carry on after a failure, so that last line is still reached.
    const RegistryHostTable saved = g_hostTable;
    g_hostTable = RegistryHostTable{};
    CRegistry reg;
    reg.OpenKey("Software");
    EXPECT_EQ(reg.GetString("Main", "v", "dflt"), "dflt");
    EXPECT_EQ(reg.GetInt("Main", "v", 7), 7);
    EXPECT_TRUE(reg.GetBool("Main", "v", TRUE));
    EXPECT_EQ(reg.GetValueSize("v"), -1);
    CStringArray names{"stale"};
    reg.EnumSubKeys(names);
    EXPECT_TRUE(names.empty());
    names = {"stale"};
    reg.EnumValues("Main", names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(reg.CreateKey("Main"));
    EXPECT_FALSE(reg.DeleteKey("Main"));
    reg.SetString("Main", "v", "x");
    // GetValue takes no default to fall back on, so it throws where the calls above return one.
    EXPECT_THROW(reg.GetValue("v", nullptr, 0, nullptr), ERegistryException);
    g_hostTable = saved;
}

// Characters beyond U+FFFF travel as surrogate pairs: written, read back,
// and in the names of keys and values the host lists.
TEST_F(RegistryTest, CharactersBeyondTheBasicPlaneKeepTheirSurrogatePairs) {
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D and its lower ten bits
    // 0x200 give DE00.
    const std::string text = "\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E z\xC3\xBC"; // U+1F600 U+1D11E zü
    const std::string name = "K\xF0\x90\x90\x80";                           // U+10400
    // The last code point there is; its pair DBFF DFFF is the highest possible.
    const std::string value = "v\xF4\x8F\xBF\xBF";                          // U+10FFFF
    m_reg.SetString(name, value, text);

    // At the host: UTF-16LE with the pairs D83D DE00 and D834 DD1E, NUL-terminated.
    const std::u16string units = u"\U0001F600 \U0001D11E z\u00FC";
    // Two pairs, two blanks, z and ü make eight units. This checks the expected text itself before
    // its bytes are compared with the host's.
    ASSERT_EQ(units.size(), 8u);
    ASSERT_EQ(units[0], 0xD83D);
    ASSERT_EQ(units[1], 0xDE00);
    std::string bytes;
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    bytes.append(2, '\0');
    const std::string item = std::string(kBase) + "\\" + name + "\\" + value;
    EXPECT_EQ(m_host.GetRaw(item), bytes);
    EXPECT_EQ(m_host.SubKeyNames(kBase), std::vector<std::string>{name});

    EXPECT_EQ(m_reg.GetString(name, value, "default"), text);
    CStringArray keys;
    m_reg.EnumSubKeys(keys);
    EXPECT_EQ(keys, CStringArray{name});
    CStringArray values;
    m_reg.EnumValues(name, values);
    EXPECT_EQ(values, CStringArray{value});
}

} // namespace
