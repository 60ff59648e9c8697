// .reg files: the exact form written, reading every form the registry editors
// read, deletions, refusal of what they refuse with the line at fault, and
// every accepted file surviving an export and a new import.
#include "host/HostTestUtil.h"
#include "host/PipedRegFileReader.h"
#include "host/RegFileReader.h"
#include "host/RegFileSink.h"
#include "host/RegFileWriter.h"
#include "host/RegistryStore.h"
#include "host/StoreError.h"
#include "host/StoreWriter.h"
#include "host/Utf.h"
#include "host/WriteSet.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace qorvel::host {
namespace {

using Encoding = RegFileWriter::Encoding;

// For texts known to be well formed: value() has no fallback for one that does not parse.
RegistryPath Path(const std::string& text) {
    return RegistryPath::Parse(text).value();
}

// Both Export functions walk the roots in this order, so their texts can be compared as a whole. A
// root without values gets no line of its own in the file, as the expected text of the first test
// shows.
constexpr const char* kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// Through the reading interface, key by key.
std::string Export(RegistryReader& reader, Encoding encoding) {
    std::ostringstream out;
    RegFileWriter writer(out, encoding);
    for (const char* root : kRoots) {
        writer.WriteTree(reader, Path(root));
    }
    return out.str();
}

// As qorvel export writes a store: its keys read at once, in one read.
std::string Export(RegistryStore& store, Encoding encoding) {
    const RegistryStore::Reading reading(store);
    std::ostringstream out;
    {
        RegFileWriter writer(out, encoding);
        for (const char* root : kRoots) {
            // The store hands over a key together with its values packed in one blob, and the
            // writer unpacks it. The other Export asks the reading interface instead, so the two
            // reach the same text by different paths.
            store.ForEachKey(Path(root),
                             [&](const RegistryPath& key, std::span<const std::uint8_t> blob) {
                                 writer.WritePackedKey(key, blob);
                             });
        }
    }
    return out.str();
}

std::string v5() {
    return "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\K]\r\n";
}

// The last line gets its end too, so a text has exactly as many lines as the vector has elements.
// The test of long lines relies on that when it compares an error's line with lines.size().
std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const auto& line : lines) {
        text += line + end;
    }
    return text;
}

// The store lives as long as one test, so several Import calls in a test build on one another.
// Tests that need a clean or a second store make their own in m_dir and fill it through
// ImportInto.
class RegFileTest : public ::testing::Test {
protected:
    // Reads text into a fresh write set over the store; applies it when it reads.
    std::optional<RegFileError> Import(const std::string& bytes) {
        return ImportInto(m_store, bytes);
    }
    // The sink collects the changes in the write set, and the store sees them only after the whole
    // text was read without an error. A file refused at its last line therefore changes nothing.
    // An empty result means success, which is why callers write ASSERT_FALSE around it.
    static std::optional<RegFileError> ImportInto(RegistryStore& store, const std::string& bytes) {
        WriteSet writes(store);
        WriteSetSink sink(writes);
        auto error = RegFileReader(sink).Read(bytes);
        if (!error) {
            store.Apply(writes);
        }
        return error;
    }
    std::optional<RegistryValue> Value(const std::string& key, const std::string& name) {
        return m_store.FindValue(Path(key), name);
    }

    qorvel::test::TempDirectory m_dir;
    RegistryStore m_store{m_dir / "r.sqlite"};
};

TEST_F(RegFileTest, WritesTheRegistryEditorsForm) {
    WriteSet writes(m_store);
    const auto key = Path("HKEY_LOCAL_MACHINE\\Software\\Qa");
    // Sub is the one key created by name; Software and Qa come into being as its parents, and the
    // expected text lists them too.
    ASSERT_TRUE(writes.CreateKey(key.Child("Sub")));
    std::vector<std::uint8_t> bytes;
    // 40 bytes are enough to need a second line. The name and hex: take 10 characters, 23 bytes
    // with their commas take 69, and the backslash makes 80; the other 17 bytes follow on a line
    // indented by two blanks.
    for (int i = 0; i < 40; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i));
    }
    // Number is stored low byte first, so 2A 00 00 80 is written as 8000002a. The last three are
    // text that quotes cannot carry back unchanged: one holds a line feed, one lacks the closing
    // null, one has no bytes at all, not even the null. They are expected as hex(1).
    const std::vector<RegistryValue> values = {
        {"", kRegText, test::Utf16Z("default")},
        {"Path \"q\"", kRegText, test::Utf16Z("C:\\dir\\")},
        {"Number", kRegNumber, {0x2A, 0, 0, 0x80}},
        {"Bin", kRegBinary, bytes},
        {"Expand", kRegExpandText, test::Utf16Z("%A%")},
        {"Lines", kRegText, test::Utf16Z("a\nb")},
        {"Unended", kRegText, {'a', 0}},
        {"Empty", kRegText, {}},
    };
    for (const auto& value : values) {
        ASSERT_TRUE(writes.SetValue(key, value));
    }
    m_store.Apply(writes);

    const std::string expected = Lines({
        "Windows Registry Editor Version 5.00",
        "",
        "[HKEY_LOCAL_MACHINE\\Software]",
        "",
        "[HKEY_LOCAL_MACHINE\\Software\\Qa]",
        "@=\"default\"",
        "\"Path \\\"q\\\"\"=\"C:\\\\dir\\\\\"",
        "\"Number\"=dword:8000002a",
        "\"Bin\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\",
        "  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27",
        "\"Expand\"=hex(2):25,00,41,00,25,00,00,00",
        "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00",
        "\"Unended\"=hex(1):61,00",
        "\"Empty\"=hex(1):",
        "",
        "[HKEY_LOCAL_MACHINE\\Software\\Qa\\Sub]",
        "",
    });
    EXPECT_EQ(Export(m_store, Encoding::Utf8), expected);
    // The UTF-16 file must be the same text behind a byte-order mark, so the expected bytes are
    // derived from the UTF-8 text and not spelt out a second time.
    const auto utf16 = Utf16LeBytes(Utf8ToUtf16(expected).value(), false);
    EXPECT_EQ(Export(m_store, Encoding::Utf16),
              "\xFF\xFE" + std::string(utf16.begin(), utf16.end()));
}

TEST_F(RegFileTest, TheStoreWritesItsKeysInTheOrderOfAWalkKeyByKey) {
    // Made out of name order (one write set each, so that the store's own order
    // is the order made), in mixed case, with keys of one name below several
    // parents and a subtree deeper than its siblings.
    for (const char* key :
         {"HKEY_LOCAL_MACHINE\\b\\Z\\y\\x", "HKEY_LOCAL_MACHINE\\B\\a", "HKEY_LOCAL_MACHINE\\A b",
          "HKEY_LOCAL_MACHINE\\a\\Ä\\é", "HKEY_LOCAL_MACHINE\\a\\z", "HKEY_CURRENT_USER\\a\\b",
          "HKEY_CLASSES_ROOT\\.reg", "HKEY_LOCAL_MACHINE\\a\\B\\b"}) {
        WriteSet writes(m_store);
        ASSERT_TRUE(writes.CreateKey(Path(key)));
        ASSERT_TRUE(writes.SetValue(Path(key), {"v", kRegText, test::Utf16Z(key)}));
        m_store.Apply(writes);
    }
    WriteSet writes(m_store);
    ASSERT_TRUE(writes.SetValue(Path("HKEY_CURRENT_USER"), {"on root", kRegNumber, {1, 0, 0, 0}}));
    m_store.Apply(writes);
    // The type of the reference picks the overload: through RegistryReader& the keys are walked
    // one by one, while m_store passed as itself picks the Export for a RegistryStore. Passing
    // m_store in both places would compare one function with itself.
    RegistryReader& keyByKey = m_store;
    const std::string expected = Export(keyByKey, Encoding::Utf8);
    EXPECT_EQ(Export(m_store, Encoding::Utf8), expected);
    // Order goes by key names level by level, without regard to case: a sorts before A b, so the
    // whole tree of a comes first. Comparing full paths as text would turn this round, because the
    // blank (20 hex) sorts before the backslash (5C hex).
    EXPECT_LT(expected.find("[HKEY_LOCAL_MACHINE\\a\\B\\b]"),
              expected.find("[HKEY_LOCAL_MACHINE\\A b]"));
}

// Tests written with TEST_P on this class run once for each encoding, on a fresh fixture each
// time; GetParam gives the encoding to export with.
class RegFileRoundTripTest : public RegFileTest, public ::testing::WithParamInterface<Encoding> {};

INSTANTIATE_TEST_SUITE_P(Encodings, RegFileRoundTripTest,
                         ::testing::Values(Encoding::Utf16, Encoding::Utf8), [](const auto& info) {
                             // The suffix becomes part of the test's name, where googletest takes
                             // letters, digits and underscores.
                             return info.param == Encoding::Utf16 ? "Utf16" : "Utf8";
                         });

TEST_P(RegFileRoundTripTest, ExportThenImportIntoAnEmptyStoreGivesTheSameStore) {
    WriteSet writes(m_store);
    // The name itself holds quotes and ends in a bracket, so its key line ends in two of them. A
    // reader that stopped at the first closing bracket would cut the name short.
    const auto key = Path("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Zürich \"HQ\" [1]");
    ASSERT_TRUE(writes.CreateKey(key.Child("Printer Setting").Child("Commands")));
    // A key with neither values nor subkeys has nothing but its own line to carry it through the
    // file.
    ASSERT_TRUE(writes.CreateKey(Path("HKEY_CLASSES_ROOT\\Empty")));
    // Each value strains the form in its own way: a number of two bytes instead of four, text of
    // three bytes that does not divide into UTF-16 units, a type with no name of its own, data
    // long enough to be wrapped, and a character that takes two UTF-16 units.
    const std::vector<RegistryValue> values = {
        {"Host Address", kRegText, test::Utf16Z("host\t\"a\\b\" ünï €")},
        {"", kRegText, test::Utf16Z("")},
        {"back\\slash", kRegNumber, {1, 2, 3, 4}},
        {"short number", kRegNumber, {1, 2}},
        {"odd text", kRegText, {'a', 0, 'b'}},
        {"two strings", 7, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {"big", kRegBinary, std::vector<std::uint8_t>(1000, 0xA5)},
        {"type 0x1234", 0x1234, {9}},
        {"surrogate pair", kRegText, test::Utf16Z("\xF0\x9F\x98\x80")},
    };
    for (const auto& value : values) {
        ASSERT_TRUE(writes.SetValue(key, value));
    }
    ASSERT_TRUE(
        writes.SetValue(Path("HKEY_CURRENT_USER"), {"on root", kRegText, test::Utf16Z("r")}));
    m_store.Apply(writes);

    const std::string file = Export(m_store, GetParam());
    RegistryStore fresh(m_dir / "fresh.sqlite");
    const auto error = ImportInto(fresh, file);
    // The message after << is evaluated only when the assertion fails, and then error holds a
    // value, so reading through it here is sound.
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    EXPECT_EQ(test::DumpRegistry(fresh), test::DumpRegistry(m_store));
}

// One file and the single value to look up after its import. Other values in the same file are
// compared by the round trip test, which looks at the whole store.
struct AcceptedFile {
    const char* name;
    std::string file;
    RegistryValue expected; // in HKEY_CURRENT_USER\K
};

// Files as the registry editor, other tools and people write them.
std::vector<AcceptedFile> AcceptedFiles() {
    // Left open after the key line, so that a case can add its value lines with or without a final
    // line end. It hides the function of the same name inside this one.
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\K]\r\n";
    const std::string v4 = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n";
    // The continuation cases share this unfinished value and differ in what stands between it and
    // 03,04; whatever that is, the result has to be the four bytes below.
    const std::string hex = "\"a\"=hex:01,02,\\";
    const RegistryValue bytes{"a", 3, {1, 2, 3, 4}};
    return {
        {"text", v5 + "\"a\"=\"x\"", {"a", 1, test::Utf16Z("x")}},
        {"escapes", v5 + R"("a"="C:\\d\"q\"")", {"a", 1, test::Utf16Z("C:\\d\"q\"")}},
        {"default value", v5 + "@=\"d\"", {"", 1, test::Utf16Z("d")}},
        {"default value as an empty quoted name", v5 + "\"\"=\"d\"", {"", 1, test::Utf16Z("d")}},
        {"spaces and comments",
         v5 + "; note\r\n\r\n  \"a\" = \"x\"  \r\n",
         {"a", 1, test::Utf16Z("x")}},
        {"# comment lines between values",
         v5 + "\"b\"=\"y\"\r\n# note\r\n  # indented\r\n\"a\"=\"x\"",
         {"a", 1, test::Utf16Z("x")}},
        {"indented default value", v5 + "\t@ =\t\"d\"", {"", 1, test::Utf16Z("d")}},
        {"comment after a value", v5 + "\"a\"=\"x\" ; note", {"a", 1, test::Utf16Z("x")}},
        {"lines ended by CR alone",
         "REGEDIT4\r\r[HKEY_CURRENT_USER\\K]\r\"a\"=\"x\"\r\r",
         {"a", 1, test::Utf16Z("x")}},
        {"lines ended by LF, CR LF and CR mixed",
         "REGEDIT4\n[HKEY_CURRENT_USER\\K]\r\n\"b\"=\"y\"\r\"a\"=\"x\"\n",
         {"a", 1, test::Utf16Z("x")}},
        {"dword", v5 + "\"a\"=dword:FFFFFFFe", {"a", 4, {0xFE, 0xFF, 0xFF, 0xFF}}},
        {"short dword", v5 + "\"a\"=dword:1", {"a", 4, {1, 0, 0, 0}}},
        {"blanks after dword:", v5 + "\"a\"=dword: \t00000102 ", {"a", 4, {2, 1, 0, 0}}},
        {"comment after a dword", v5 + "\"a\"=dword:1;note", {"a", 4, {1, 0, 0, 0}}},
        {"hex", v5 + "\"a\"=hex:00,ff,0A", {"a", 3, {0, 0xFF, 0x0A}}},
        {"hex with a comma at its end", v5 + "\"a\"=hex:00,ff,", {"a", 3, {0, 0xFF}}},
        {"empty hex", v5 + "\"a\"=hex:", {"a", 3, {}}},
        {"continued hex", v5 + hex + "\r\n   03,\\\r\n  04", bytes},
        {"continued hex with a comment after the backslash",
         v5 + hex + " ;note\r\n  03,\\;more\r\n  04", bytes},
        {"continued hex with comment lines between",
         v5 + hex + "\r\n; note\r\n  ; indented\r\n# hash\r\n  03,04", bytes},
        {"continued hex with blank lines between", v5 + hex + "\r\n\r\n  \r\n03,04", bytes},
        {"continued hex ending at the end of the file", v5 + "\"a\"=hex:01,02,03,04,\\", bytes},
        {"continued hex ending at the end of the file after a blank line",
         v5 + "\"a\"=hex:01,02,03,04,\\\r\n\r\n", bytes},
        {"typed hex", v5 + "\"a\"=hex(7):61,00,00,00,00,00", {"a", 7, {0x61, 0, 0, 0, 0, 0}}},
        {"key name with backslashes at its end",
         "REGEDIT4\n[HKEY_CURRENT_USER\\K\\\\]\n\"a\"=\"x\"\n",
         {"a", 1, test::Utf16Z("x")}},
        {"comment after a key line",
         "REGEDIT4\n[HKEY_CURRENT_USER\\K] ; note\n\"a\"=\"x\"\n",
         {"a", 1, test::Utf16Z("x")}},
        {"values after a key deletion skipped until the next key",
         "REGEDIT4\n[-HKEY_CURRENT_USER\\Gone]\n\"a\"=\"lost\"\n\"b\"=-\n"
         "[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\"\n",
         {"a", 1, test::Utf16Z("x")}},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + v5 + "\"ü\"=\"€\"", {"ü", 1, test::Utf16Z("€")}},
        {"REGEDIT4 text", v4 + "\"a\"=\"ü\"\n", {"a", 1, test::Utf16Z("ü")}},
        // REGEDIT4 keeps 8-bit text in the hex forms of the text types.
        {"REGEDIT4 hex(2)", v4 + "\"a\"=hex(2):41,c3,bc,00\n", {"a", 2, test::Utf16Z("Aü")}},
        {"REGEDIT4 binary", v4 + "\"a\"=hex:41,00\n", {"a", 3, {0x41, 0}}},
        {"root names in any case",
         "REGEDIT4\n[hkey_current_user\\K]\n\"a\"=\"x\"\n",
         {"a", 1, test::Utf16Z("x")}},
        {"key names of 255 characters",
         "REGEDIT4\n[HKEY_CURRENT_USER\\K\\" + std::string(255, 'n') + "\\" +
             [] {
                 std::string name;
                 // The limit counts UTF-16 units, not bytes: 127 characters of two units and the
                 // closing z make 255 units, although the name takes 509 bytes in UTF-8.
                 for (int i = 0; i < 127; ++i) {
                     name += "\xF0\x9F\x98\x80"; // two UTF-16 units each
                 }
                 return name + "z";
             }() +
             "]\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\"\n",
         {"a", 1, test::Utf16Z("x")}},
        {"keys nested 512 levels deep",
         [] {
             std::string file = "REGEDIT4\n[HKEY_CURRENT_USER\\K";
             // K is the first level below the root and the loop adds 511 more, which makes 512.
             // The refusal test goes one level further and expects an error.
             for (int i = 1; i < 512; ++i) {
                 file += "\\d";
             }
             return file + "]\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\"\n";
         }(),
         {"a", 1, test::Utf16Z("x")}},
        {"a value of the largest size",
         [] {
             std::string file = "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"a\"=hex:";
             // Wrapped after 64 bytes because on a single line the 1048576 bytes, at three
             // characters each, would pass the limit of 2097152 bytes a line. The count divides
             // evenly by 64, so the text also ends in a backslash with nothing but blanks after
             // it.
             for (std::size_t i = 0; i < RegFileReader::kMaxDataBytes; ++i) {
                 file += i % 64 == 63 ? "07,\\\n  " : "07,";
             }
             return file;
         }(),
         {"a", 3, std::vector<std::uint8_t>(RegFileReader::kMaxDataBytes, 7)}},
    };
}

TEST_F(RegFileTest, ReadsEveryForm) {
    // The files go into one store in turn, so a file's value replaces the one that an earlier file
    // left under the same name.
    for (const auto& c : AcceptedFiles()) {
        SCOPED_TRACE(c.name);
        const auto error = Import(c.file);
        ASSERT_FALSE(error) << error->line << ": " << error->message;
        EXPECT_EQ(Value("HKEY_CURRENT_USER\\K", c.expected.name), c.expected);
    }
    // The case that deletes Gone is followed by value lines. Had the reader applied them instead
    // of skipping them, setting a value would have brought the key into being.
    EXPECT_FALSE(m_store.KeyExists(Path("HKEY_CURRENT_USER\\Gone")));
    const auto utf16 = Utf16LeBytes(Utf8ToUtf16(v5() + "\"w\"=\"wide ü\"\r\n").value(), false);
    ASSERT_FALSE(Import("\xFF\xFE" + std::string(utf16.begin(), utf16.end())));
    EXPECT_EQ(Value("HKEY_CURRENT_USER\\K", "w"), (RegistryValue{"w", 1, test::Utf16Z("wide ü")}));
}

TEST_P(RegFileRoundTripTest, EveryAcceptedFileExportedAndImportedAgainGivesTheSameStore) {
    int index = 0;
    for (const auto& c : AcceptedFiles()) {
        SCOPED_TRACE(c.name);
        ++index;
        // Two new stores for each file, so that nothing left by an earlier one can stand in for a
        // value lost on the way. The number keeps the file names plain, as the case names hold
        // blanks, colons and brackets.
        RegistryStore first(m_dir / ("first" + std::to_string(index) + ".sqlite"));
        ASSERT_FALSE(ImportInto(first, c.file));
        RegistryStore second(m_dir / ("second" + std::to_string(index) + ".sqlite"));
        const auto error = ImportInto(second, Export(first, GetParam()));
        ASSERT_FALSE(error) << error->line << ": " << error->message;
        EXPECT_EQ(test::DumpRegistry(second), test::DumpRegistry(first));
    }
}

TEST_F(RegFileTest, ALineEndSplitBetweenTwoReadsCountsOnce) {
    // The file is read a block at a time: the CR of a CR LF ends one read and
    // its LF starts the next.
    constexpr std::size_t kRead = RegFileLines::kReadBytes;
    const std::string head = "REGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n";
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
        const std::size_t start = utf16 ? 2 : 0;             // the byte-order mark
        const std::size_t unit = utf16 ? 2 : 1;              // bytes a character
        // Character crAt begins at byte start + crAt * unit, which comes to kRead - unit: the CR
        // fills the last bytes of the first block and the LF opens the second. The mark is taken
        // off first because it uses up two bytes of that block.
        const std::size_t crAt = (kRead - start) / unit - 1; // the CR's character
        std::string text = head + ";";
        text += std::string(crAt - text.size(), 'c') + "\r\noops\r\n";
        std::string file = text;
        if (utf16) {
            const auto bytes = Utf16LeBytes(Utf8ToUtf16(text).value(), false);
            file = "\xFF\xFE" + std::string(bytes.begin(), bytes.end());
        }
        // Guards the arithmetic above: should the pair not straddle the block's end, the test
        // would prove nothing. The UTF-16 form gives its length because a plain literal would end
        // at its first null byte.
        ASSERT_EQ(file.substr(kRead - unit, unit * 2), utf16 ? std::string("\r\0\n\0", 4) : "\r\n");
        const auto error = Import(file);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->line, 4u) << error->message;
    }
}

TEST_F(RegFileTest, LinesAcrossReadsAndLongerThanOneReadAreReadWhole) {
    // Many reads of short lines with a line longer than a read among them, for
    // each kind of line end: every value arrives, and the line counts hold.
    const std::string comment = ";" + std::string(RegFileLines::kReadBytes * 3 / 2, 'c');
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // For a string of one character end[1] is the closing null, which tells CR alone from CR
        // LF.
        SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF");
        std::vector<std::string> lines = {"REGEDIT4"};
        constexpr int kValues = 20000;
        constexpr int kValuesAKey = 100;
        const auto key = [&](int i) {
            return "HKEY_CURRENT_USER\\K\\" + std::to_string(i / kValuesAKey);
        };
        // 20000 values in 200 keys. Text lengths run from 0 to 79 and round again, so line ends
        // fall at many different places in a block. The long comment goes in straight after value
        // 10000.
        for (int i = 0; i < kValues; ++i) {
            if (i % kValuesAKey == 0) {
                lines.push_back("[" + key(i) + "]");
            }
            lines.push_back("\"v" + std::to_string(i) + "\"=\"" + std::string(i % 80, 'x') + "\"");
            if (i == kValues / 2) {
                lines.push_back(comment);
            }
        }
        lines.emplace_back("[HKEY_CURRENT_USER\\K]");
        lines.emplace_back("\"last\"=\"ü\"");
        ASSERT_FALSE(Import(Lines(lines, end)));
        // The first and the last value, and the two on either side of the long comment, 10000 and
        // 10001; damage from joining blocks would show there first.
        for (const int i : {0, kValues / 2, kValues / 2 + 1, kValues - 1}) {
            EXPECT_EQ(Value(key(i), "v" + std::to_string(i)),
                      (RegistryValue{"v" + std::to_string(i), kRegText,
                                     test::Utf16Z(std::string(i % 80, 'x'))}));
        }
        EXPECT_EQ(Value("HKEY_CURRENT_USER\\K", "last"),
                  (RegistryValue{"last", kRegText, test::Utf16Z("ü")}));
        // The fault is the last line, so its number is the size of the vector. One line end missed
        // or counted twice anywhere before it would shift the number.
        lines.emplace_back("oops");
        const auto error = Import(Lines(lines, end));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->line, lines.size());
    }
}

TEST_F(RegFileTest, TheStoreWriterTakesAFileAsAWriteSetDoes) {
    // An import writes into the store's transaction as it reads: over keys that
    // exist, keys it made itself, trees it deleted and made again, and names
    // spelt in another case, the store ends as a write set applied would leave it.
    const std::string seed = Lines({
        "REGEDIT4",
        "[HKEY_CURRENT_USER\\Software\\App\\Old\\Deep]",
        "\"a\"=\"1\"",
        "[HKEY_CURRENT_USER\\Software\\App\\Kept]",
        "\"b\"=\"2\"",
    });
    // Traced by hand: Old comes back with Deep\Again alone, without a and Under; Kept loses b and
    // gains B with 7; New comes back with Below\Last but without c and f. The deletion of b in
    // kept\NEW finds no such value and must not touch the one in Kept.
    const std::string file = Lines({
        "REGEDIT4",
        "[HKEY_CURRENT_USER\\software\\APP\\Kept\\New\\Below]",
        "\"c\"=\"3\"",
        "[HKEY_CURRENT_USER\\Software\\App\\Old\\Deep\\Under]",
        "\"d\"=\"4\"",
        "[-HKEY_CURRENT_USER\\Software\\App\\Old]",
        "[HKEY_CURRENT_USER\\Software\\App\\Old\\Deep\\Again]",
        "\"e\"=\"5\"",
        "[HKEY_CURRENT_USER\\Software\\App\\kept\\NEW]",
        "\"f\"=\"6\"",
        "\"b\"=-",
        "[HKEY_CURRENT_USER\\Software\\App\\Kept]",
        "\"b\"=-",
        "\"B\"=\"7\"",
        "[-HKEY_CURRENT_USER\\Software\\App\\Kept\\New]",
        "[HKEY_CURRENT_USER\\Software\\App\\Kept\\New\\Below\\Last]",
        "[HKEY_CURRENT_USER]",
        "\"root\"=\"8\"",
    });
    // More keys than the writer keeps found at once, and then the first of them
    // written again.
    std::vector<std::string> many = {"REGEDIT4"};
    // K0 to K19999, a hundred to each of G0 to G199. K1 and K2 both lie in G0, which is where the
    // lines after the loop go back to.
    for (int i = 0; i < 20000; ++i) {
        many.push_back("[HKEY_CURRENT_USER\\Many\\G" + std::to_string(i / 100) + "\\K" +
                       std::to_string(i) + "]");
        many.emplace_back("\"v\"=\"1\"");
    }
    many.emplace_back("[HKEY_CURRENT_USER\\many\\g0\\k1\\Below]");
    many.emplace_back("[HKEY_CURRENT_USER\\Many\\G0\\K2]");
    many.emplace_back("\"w\"=\"2\"");
    const std::string manyKeys = Lines(many);
    // The pairs hold references, so text is file or manyKeys itself and not a copy; the comparison
    // of addresses further down needs that.
    for (const auto& [name, text] :
         {std::pair<const char*, const std::string&>{"changes", file}, {"many keys", manyKeys}}) {
        SCOPED_TRACE(name);
        const std::string prefix = m_dir / name;
        RegistryStore bySet(prefix + "set.sqlite");
        RegistryStore byWriter(prefix + "writer.sqlite");
        for (auto* store : {&bySet, &byWriter}) {
            ASSERT_FALSE(ImportInto(*store, seed));
        }
        ASSERT_FALSE(ImportInto(bySet, text));
        {
            // The changes go into the open transaction while the file is read, and Commit keeps
            // them. An error in the file leaves the test before Commit. The block ends the writer
            // before the store is dumped.
            auto writer = byWriter.BeginWrite();
            StoreWriterSink sink(*writer);
            const auto error = RegFileReader(sink).Read(text);
            ASSERT_FALSE(error) << error->line << ": " << error->message;
            writer->Commit();
        }
        const std::string dump = test::DumpRegistry(byWriter);
        EXPECT_EQ(dump, test::DumpRegistry(bySet));
        // Equal dumps would also come from two stores that both missed the changes, so a key that
        // the file itself makes must be present.
        EXPECT_NE(dump.find(&text == &file ? "Again" : "Below"), std::string::npos);
    }

    // Every connection the file writes is marked for a new version, however its
    // keys and those of others follow one another.
    const std::string settings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\";
    const std::string registration =
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections\\";
    // Two is first met through a subkey, One comes back in lower case after Onex, which shares its
    // first letters, and Three has a registration key but no settings.
    const std::string connections = Lines({
        "REGEDIT4",
        "[" + registration + "One]",
        "[" + settings + "One]",
        "\"a\"=\"1\"",
        "[" + settings + "One\\Sub]",
        "[" + settings + "Onex]",
        "[" + settings + "Two\\Sub]",
        "[" + settings + "one\\Sub\\Deeper]",
        "[" + registration + "Three]",
        "[" + settings + "Two]",
        "\"b\"=\"2\"",
    });
    RegistryStore marked(m_dir / "marked.sqlite");
    auto writer = marked.BeginWrite();
    StoreWriterSink sink(*writer);
    ASSERT_FALSE(RegFileReader(sink).Read(connections));
    std::string touched;
    // Read from the open writer; nothing has been committed here. The names come sorted in their
    // folded form, and One keeps the spelling it had first although one\Sub\Deeper follows later.
    for (const auto& [folded, name] : writer->Touched()) {
        touched += folded + "=" + name + " ";
    }
    EXPECT_EQ(touched, "ONE=One ONEX=Onex THREE=Three TWO=Two ");
}

TEST_F(RegFileTest, DeletesKeyTreesAndValues) {
    ASSERT_FALSE(Import(Lines({"REGEDIT4", "[HKEY_CURRENT_USER\\K\\A\\Deep]", "\"x\"=\"1\"",
                               "[HKEY_CURRENT_USER\\K\\AB]", "[HKEY_CURRENT_USER\\K\\B]",
                               "\"v\"=\"1\"", "\"w\"=\"2\""})));
    // Deletes k\a in another case than it was made, and AB must stay although it begins with the
    // same letter. Deleting a key or a value that does not exist is no error.
    ASSERT_FALSE(
        Import(Lines({"REGEDIT4", "[-HKEY_CURRENT_USER\\k\\a]", "[-HKEY_CURRENT_USER\\K\\None]",
                      "[HKEY_CURRENT_USER\\K\\B]", "\"V\"=-", "\"missing\"=-"})));
    EXPECT_FALSE(m_store.KeyExists(Path("HKEY_CURRENT_USER\\K\\A")));
    EXPECT_FALSE(m_store.KeyExists(Path("HKEY_CURRENT_USER\\K\\A\\Deep")));
    EXPECT_TRUE(m_store.KeyExists(Path("HKEY_CURRENT_USER\\K\\AB")));
    EXPECT_FALSE(Value("HKEY_CURRENT_USER\\K\\B", "v"));
    EXPECT_TRUE(Value("HKEY_CURRENT_USER\\K\\B", "w"));
}

TEST_F(RegFileTest, RefusesMalformedFilesNamingTheLine) {
    struct Case {
        // A case given as a bare literal ends at its first null byte. The last one therefore holds
        // three bytes, the mark FF FE and the R, which is half a UTF-16 character.
        std::string file;
        std::size_t line;
        const char* what;
    };
    const std::string head =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n";
    const std::vector<Case> cases = {
        {"", 1, "bad header"},
        {"Windows Registry Editor Version 4.00\r\n", 1, "bad header"},
        {"\r\n[HKEY_CURRENT_USER\\K]\r\n", 2, "bad header"},
        {head + "\"a\"=\"abc", 4, "unterminated string"},
        {head + "\"a\"=\"abc\\\"", 4, "unterminated string"},
        {head + "\"a\"=\"a\\nb\"", 4, "bad escape \\n"},
        {head + "\"a\\\"=\"b\"", 4, "expected ="},
        {head + "\"a\"=\"x\" y", 4, "unexpected text"},
        {head + "\"a\"=text", 4, "bad value data"},
        {head + "\"a\x01\"=\"x\"", 4, "bad value name a\\x01: a name holds no control"},
        {head + "oops", 4, "expected a [key] line"},
        {"REGEDIT4\n\"a\"=\"x\"\n", 2, "value outside any key"},
        {head + "[HKEY_NOWHERE\\X]", 4, "outside the known roots"},
        {head + "[Software\\X]", 4, "outside the known roots"},
        {head + "[HKEY_CURRENT_USER\\\\X]", 4, "bad key name"},
        {head + "[HKEY_CURRENT_USER\\X\x1b[2J]", 4, "bad key name in HKEY_CURRENT_USER\\X\\x1b[2J"},
        {head + "[HKEY_CURRENT_USER\\K] x", 4, "unexpected text after the key line's ]"},
        {head + "[HKEY_CURRENT_USER\\" + std::string(256, 'n') + "]", 4,
         "a key name is at most 255 characters long"},
        {head + "[HKEY_CURRENT_USER" +
             [] {
                 std::string levels;
                 // 513 levels, one more than the deepest key that the accepted files hold.
                 for (int i = 0; i < 513; ++i) {
                     levels += "\\d";
                 }
                 return levels;
             }() +
             "]",
         4, "is nested deeper than 512 levels"},
        {head + "[HKEY_CURRENT_USER\\X", 4, "does not end with ]"},
        {head + "[-HKEY_CURRENT_USER]", 4, "root key cannot be deleted"},
        {head + "\"a\"=hex:0g", 4, "bad hex byte '0g'"},
        {head + "\"a\"=hex:123", 4, "bad hex byte"},
        {head + "\"a\"=hex:01,,02", 4, "bad hex byte ''"},
        {head + "\"a\"=hex:01,\\\r\n  02,\\\r\n  zz", 6,
         "expected hex data continuing the value of line 4"},
        {head + "\"a\"=hex:01,\\\r\n\\\r\n  02", 5, "expected hex data continuing"},
        {head + "\"a\"=hex:01,\\\r\n\r\n\"b\"=\"x\"", 6,
         "expected hex data continuing the value of line 4"},
        {head + "\"a\"=hex:01,\\\r\n[HKEY_CURRENT_USER\\B]", 5, "expected hex data continuing"},
        {head + "\"a\"=hex:01,\\\r\n  # indented\r\n  02", 5, "expected hex data continuing"},
        {head + "\"a\"=hex:01,\\ 02", 4, "unexpected text after the backslash"},
        {head + "\"a\"=hex:01 02", 4, "bad hex byte '01 02'"},
        {head + "\"a\"=\"x\" #c", 4, "unexpected text after the closing quote"},
        {head + "\"a\"=dword:1 #c", 4, "bad dword"},
        {head + "\"a\"=- x", 4, "unexpected text after =-"},
        {head + "\"" + std::string(16384, 'v') + "\"=\"x\"", 4,
         "the value name is longer than 16383 characters"},
        {head + "\"a\"=\"" + std::string(RegFileReader::kMaxDataBytes / 2, 't') + "\"", 4,
         "the value holds more than 1048576 bytes"},
        {head + "\"a\"=hex:" +
             [] {
                 std::string bytes;
                 for (std::size_t i = 0; i <= RegFileReader::kMaxDataBytes; ++i) {
                     bytes += "01,\\\r\n";
                 }
                 return bytes;
             }(),
         4 + RegFileReader::kMaxDataBytes, "the value holds more than 1048576 bytes"},
        {head + "\"a\"=\"" + std::string(RegFileLines::kMaxLineBytes, 't') + "\"", 4,
         "the line is longer than 2097152 bytes"},
        {head + "\"\xF0\x9F\x98\x80\" \xFF", 4, "not valid UTF-8"},
        {head + "\"a\"=hex(q):00", 4, "bad value type"},
        {head + "\"a\"=hex(2)00", 4, "bad value type"},
        {head + "\"a\"=dword:123456789", 4, "bad dword"},
        {head + "\"a\"=dword:", 4, "bad dword"},
        {head + "\"a\"=dword:12 34", 4, "bad dword"},
        {head + "\"a\"=\"\xC3\"", 4, "not valid UTF-8"},
        {"\xFE\xFF\x00R", 1, "big-endian"},
        {"\xFF\xFE"
         "R\0E\0G\0",
         1, "middle of a character"},
    };
    for (const auto& c : cases) {
        // Cut short because some of these files run to megabytes.
        SCOPED_TRACE(c.file.substr(0, 200));
        const auto error = Import(c.file);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->line, c.line);
        EXPECT_NE(error->message.find(c.what), std::string::npos) << error->message;
    }
    // Most of the files hold a sound key line ahead of the fault; still the store has nothing but
    // its roots after all of them.
    EXPECT_EQ(test::DumpRegistry(m_store),
              "[HKEY_CLASSES_ROOT]\n[HKEY_CURRENT_USER]\n[HKEY_LOCAL_MACHINE]\n");
}

// Every change a reader gives, written down in order.
class RecordingSink final : public RegFileSink {
public:
    std::string log;
    std::size_t throwAt = 0; // the change that throws, counted from 1; 0 for none

    void CreateKey(const RegistryPath& key) override { Add("create " + key.Text()); }
    void DeleteKey(const RegistryPath& key) override { Add("delete " + key.Text()); }
    void SetValue(const RegistryPath& key, const RegistryValue& value) override {
        Add("set " + key.Text() + " " + value.name + " " + std::to_string(value.type) + " " +
            std::string(value.data.begin(), value.data.end()));
    }
    void DeleteValue(const RegistryPath& key, std::string_view name) override {
        Add("delete " + key.Text() + " " + std::string(name));
    }

private:
    void Add(std::string change) {
        // Counts before it compares, so the first change is 1 and a throwAt of 0 matches none. The
        // change that throws is not logged: with throwAt at 5000 the log ends with 4999 changes.
        if (++m_count == throwAt) {
            throw StoreError(StoreError::Kind::Full, "the store is full");
        }
        log += change + '\n';
    }
    std::size_t m_count = 0;
};

// A file of many batches: keys made, deleted and made again in another case,
// values set and deleted, long data.
std::string ManyBatches() {
    std::string file = "REGEDIT4\n";
    // 3000 rounds over 700 names come back to each key four or five times. Every fifth round
    // deletes its key first, and even rounds spell it in lower case the second time, so one key is
    // written under two spellings.
    for (int k = 0; k < 3000; ++k) {
        const std::string key = "HKEY_CURRENT_USER\\Many\\K" + std::to_string(k % 700);
        file += (k % 5 == 4 ? "[-" : "[") + key + "]\n";
        file += "[" + key + "\\Sub]\n[" +
                (k % 2 ? key : "hkey_current_user\\many\\k" + std::to_string(k % 700)) + "]\n";
        for (int v = 0; v < 10; ++v) {
            file += "\"v" + std::to_string(v) + "\"=\"" + std::string(v * 30, 'x') + "\"\n";
        }
        // Deletes v3 just after the loop has set it. The number is written in decimal digits but
        // read as hex, so 10 becomes 10 hex; none of its bytes can be 0A, which the counting of
        // log lines in the last test needs.
        file += "\"v3\"=-\n\"d\"=dword:" + std::to_string(k) + "\n\"h\"=hex:01,02,\\\n  03\n";
    }
    return file;
}

TEST_F(RegFileTest, ThePipedReaderGivesTheSinkWhatTheReaderGivesIt) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& c : AcceptedFiles()) {
        files.emplace_back(c.name, c.file);
    }
    files.emplace_back("many batches", ManyBatches());
    // The fault comes after everything else, so the changes ahead of it must still reach the sink,
    // in order, before the error is returned.
    files.emplace_back("an error after many batches", ManyBatches() + "\"a\"=hex:zz\n");
    files.emplace_back("an error in the first line", "REGEDIT5\n");
    files.emplace_back("a bad character", ManyBatches() + "\"a\"=\"\xC3\"\n");
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        RecordingSink plain;
        std::istringstream plainIn(file);
        const auto plainError = RegFileReader(plain).Read(plainIn);
        RecordingSink piped;
        // Each reader needs a stream of its own, since reading uses it up.
        std::istringstream pipedIn(file);
        const auto pipedError = PipedRegFileReader(piped).Read(pipedIn);
        EXPECT_EQ(piped.log, plain.log);
        // Stops here when just one of the readers failed; below, both errors are known to be set
        // or both missing.
        ASSERT_EQ(pipedError.has_value(), plainError.has_value());
        if (plainError) {
            EXPECT_EQ(pipedError->line, plainError->line);
            EXPECT_EQ(pipedError->message, plainError->message);
        }
    }
}

TEST_F(RegFileTest, ASinkThatThrowsStopsThePipedReaderAndItsErrorPassesThrough) {
    // Early, while the reading thread waits for room, and at the last change.
    const std::string file = ManyBatches();
    // Add ends each change with one line feed. Counting them gives the number of changes as long
    // as no value's data contains that byte, which holds for ManyBatches.
    const auto changes = [](const RecordingSink& sink) {
        return static_cast<int>(std::count(sink.log.begin(), sink.log.end(), '\n'));
    };
    RecordingSink all;
    std::istringstream allIn(file);
    ASSERT_FALSE(RegFileReader(all).Read(allIn));
    // The last figure comes from a full run of the plain reader, so the sink throws on the very
    // last change, when the file has been read and no other change is left to stop.
    for (const int at : {1, 5000, changes(all)}) {
        SCOPED_TRACE("throwing at change " + std::to_string(at));
        RecordingSink sink;
        sink.throwAt = static_cast<std::size_t>(at);
        std::istringstream in(file);
        // The error has to come out of Read with its own type, although the file is read on
        // another thread.
        EXPECT_THROW(PipedRegFileReader(sink).Read(in), StoreError);
        // Changes already read and waiting when the sink threw must not reach it afterwards; one
        // more call would add a line to the log.
        EXPECT_EQ(changes(sink), at - 1);
    }
}

} // namespace
} // namespace qorvel::host
