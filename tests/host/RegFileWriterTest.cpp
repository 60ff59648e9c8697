// The exact lines the .reg writer makes of a key's values, the same in both
// encodings: quoting and escapes, the text that has to be written as hex, and
// the wrapping of long hex data at the registry editor's width.
#include "host/RegFileWriter.h"
#include "host/HostTestUtil.h"
#include "host/PackedValues.h"
#include "host/StoreError.h"
#include "host/Utf.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace qorvel::host {
namespace {

using Encoding = RegFileWriter::Encoding;

// Written once at the start of the output, before any section. Its second CR LF leaves a blank
// line, so an expected file is this text followed by whole sections.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// How the values reach the writer: as they are, or packed as the store keeps
// them (texts as UTF-8).
enum class Form { Values, Packed };

// Writes one key through an existing writer, so a test can put several keys in one file. The key
// must be a path that Parse accepts, since its result is unwrapped with value().
void Write(RegFileWriter& writer, Form form, const std::string& key,
           const std::vector<RegistryValue>& values) {
    const auto path = RegistryPath::Parse(key).value();
    if (form == Form::Values) {
        writer.WriteKey(path, values);
    } else {
        // Packing the same values here lets both forms share one expected text, so any difference
        // between the writer's two paths shows up as a failed comparison.
        writer.WritePackedKey(path, PackValues(values));
    }
}

// Makes a whole file with a single key and returns its raw bytes, header included.
std::string Write(Encoding encoding, Form form, const std::string& key,
                  const std::vector<RegistryValue>& values) {
    std::ostringstream out;
    {
        // The writer lives in an inner scope so that it is destroyed before the stream is read.
        // Whatever it holds back until then is in the returned string too.
        RegFileWriter writer(out, encoding);
        Write(writer, form, key, values);
    }
    return out.str();
}

// Turns an expected UTF-8 file into its UTF-16 form: the byte order mark FF FE, then little-endian
// units. The expected text has to be valid UTF-8, or value() fails.
std::string Utf16File(const std::string& utf8) {
    // No terminator is wanted here, because this is file content and not a stored registry text; a
    // final NUL unit would make each comparison fail.
    const auto utf16 = Utf16LeBytes(Utf8ToUtf16(utf8).value(), false);
    return "\xFF\xFE" + std::string(utf16.begin(), utf16.end());
}

// The pattern is i * 7 cut to a byte, which repeats only after 256 bytes, so a lost, doubled or
// swapped byte near a line break changes the hex. HexLines computes the same pattern and must
// change along with this.
std::vector<std::uint8_t> Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    }
    return bytes;
}

// The hex of Bytes(count), split after the given numbers of bytes (the first
// line after first, when given).
std::string HexLines(std::size_t count, std::vector<std::size_t> lines,
                     std::optional<std::size_t> first = std::nullopt) {
    // This saves spelling out a long list whose first entry alone differs, as in the 100000 byte
    // case. The list must not be empty when first is given.
    if (first) {
        lines.front() = *first;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    std::size_t line = 0;
    std::size_t onLine = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<std::uint8_t>(i * 7);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
        // The last byte gets neither comma nor line break, even if it fills its line. With 24
        // bytes and {23}, 23 bytes each get a comma, the break follows, and a1 (23 * 7) stands
        // alone on the next line.
        if (i + 1 == count) {
            break;
        }
        text += ',';
        // Once the list is used up, the rest stays on one line, so a missing entry shows as a
        // missing break. For 100000 bytes, 23 + 3999 * 25 = 99998 are used by the 4000 entries,
        // and the last two bytes follow the final break.
        if (line < lines.size() && ++onLine == lines[line]) {
            text += "\\\r\n  ";
            ++line;
            onLine = 0;
        }
    }
    return text;
}

// Builds stored text from raw UTF-16 units, for cases that UTF-8 cannot express or that lack the
// terminator, such as unpaired surrogates. Text with a NUL inside has to come with an explicit
// length, or the view would end at the NUL.
std::vector<std::uint8_t> Units(std::u16string_view units, bool terminated = true) {
    return Utf16LeBytes(units, terminated);
}

struct WrittenValue {
    const char* name;
    RegistryValue value;
    // Wrapped hex keeps its inner backslash, CR LF and two-space indent here; only the final line
    // end is left off.
    std::string line; // as UTF-8, without its CR LF
};

std::vector<WrittenValue> WrittenValues() {
    // With quotes and =hex: this name takes 67 columns. Three bytes reach exactly 76, which is
    // still allowed, and the fourth reaches 79, so the break comes after four.
    const std::string name60(60, 'n');
    // Breaks are computed from the columns used. After "a"=hex: 22 bytes reach 74 and 23 reach 77,
    // so a 24th byte starts a new line. Later lines begin with two spaces, so 2 + 25 * 3 = 77
    // gives 25 bytes each. Prefixes of 11 columns, as with hex(7) or the escaped name, break after
    // 22 (11 + 66 = 77). The name üü also counts as 11; counted in characters it would be 9 and 23
    // bytes would fit unbroken.
    return {
        {"text", {"a", kRegText, test::Utf16Z("x")}, "\"a\"=\"x\""},
        {"default value", {"", kRegText, test::Utf16Z("d")}, "@=\"d\""},
        {"empty text", {"e", kRegText, test::Utf16Z("")}, "\"e\"=\"\""},
        {"escapes in name and text",
         {"q\"\\", kRegText, test::Utf16Z("C:\\d\\\"q\"")},
         R"("q\"\\"="C:\\d\\\"q\"")"},
        {"tab is quoted", {"t", kRegText, test::Utf16Z("a\tb")}, "\"t\"=\"a\tb\""},
        {"text beyond ASCII",
         {"ünï €", kRegText, test::Utf16Z("Zürich € \xF0\x9F\x98\x80")},
         "\"ünï €\"=\"Zürich € \xF0\x9F\x98\x80\""},
        // Text is checked eight units at a time, the last eight again.
        {"long text",
         {"l", kRegText, test::Utf16Z("0123456789abcdefg")},
         "\"l\"=\"0123456789abcdefg\""},
        {"long text with an escape at its end",
         {"l", kRegText, test::Utf16Z("0123456789\\")},
         "\"l\"=\"0123456789\\\\\""},
        {"long text with a character beyond ASCII at its end",
         {"l", kRegText, test::Utf16Z("0123456789ü")},
         "\"l\"=\"0123456789ü\""},
        {"long text with a control character at its end",
         {"l", kRegText, Units(u"012345678\x01")},
         "\"l\"=hex(1):30,00,31,00,32,00,33,00,34,00,35,00,36,00,37,00,38,00,01,00,00,00"},
        // Stored texts of 16 bytes and more are checked and widened 16 bytes at a time.
        {"long text with escapes",
         {"l", kRegText, test::Utf16Z("C:\\dir\\\"quoted\" and more\\")},
         R"("l"="C:\\dir\\\"quoted\" and more\\")"},
        {"long path",
         {"p", kRegText, test::Utf16Z("C:\\Program Files\\Qorvel\\bin")},
         R"("p"="C:\\Program Files\\Qorvel\\bin")"},
        {"long text beyond ASCII",
         {"l", kRegText, test::Utf16Z("Zürich € \xF0\x9F\x98\x80 and more text")},
         "\"l\"=\"Zürich € \xF0\x9F\x98\x80 and more text\""},
        {"long text with a delete character in its first 16",
         {"l", kRegText,
          Units(u"ab\x7f"
                u"defghijklmnopq")},
         "\"l\"=hex(1):61,00,62,00,7f,00,64,00,65,00,66,00,67,00,68,00,69,00,6a,00,6b,00,\\\r\n"
         "  6c,00,6d,00,6e,00,6f,00,70,00,71,00,00,00"},
        {"long text with a control character after its first 16",
         {"l", kRegText, Units(u"abcdefghijklmnopq\x1f")},
         "\"l\"=hex(1):61,00,62,00,63,00,64,00,65,00,66,00,67,00,68,00,69,00,6a,00,6b,00,\\\r\n"
         "  6c,00,6d,00,6e,00,6f,00,70,00,71,00,1f,00,00,00"},
        {"control character", {"c", kRegText, Units(u"a\x01")}, "\"c\"=hex(1):61,00,01,00,00,00"},
        {"delete character", {"c", kRegText, Units(u"\x7f")}, "\"c\"=hex(1):7f,00,00,00"},
        {"line break", {"c", kRegText, Units(u"a\rb")}, "\"c\"=hex(1):61,00,0d,00,62,00,00,00"},
        {"NUL inside",
         {"c", kRegText, Units(std::u16string(u"a\0b", 3))},
         "\"c\"=hex(1):61,00,00,00,62,00,00,00"},
        {"unpaired high surrogate",
         {"s", kRegText,
          Units(u"\xD83D"
                u"a")},
         "\"s\"=hex(1):3d,d8,61,00,00,00"},
        {"high surrogate at the end",
         {"s", kRegText, Units(u"a\xD83D")},
         "\"s\"=hex(1):61,00,3d,d8,00,00"},
        {"unpaired low surrogate", {"s", kRegText, Units(u"\xDE00")}, "\"s\"=hex(1):00,de,00,00"},
        {"text without its terminator",
         {"u", kRegText, Units(u"ab", false)},
         "\"u\"=hex(1):61,00,62,00"},
        {"odd length", {"o", kRegText, {'a', 0, 0}}, "\"o\"=hex(1):61,00,00"},
        {"expandable text",
         {"x", kRegExpandText, test::Utf16Z("%A%")},
         "\"x\"=hex(2):25,00,41,00,25,00,00,00"},
        {"dword", {"n", kRegNumber, {0x2A, 0, 0, 0x80}}, "\"n\"=dword:8000002a"},
        {"short number", {"n", kRegNumber, {1, 2}}, "\"n\"=hex(4):01,02"},
        {"type of several digits", {"t", 0x1234AB, {9}}, "\"t\"=hex(1234ab):09"},
        {"type 0, empty", {"t", 0, {}}, "\"t\"=hex(0):"},
        {"binary, empty", {"b", kRegBinary, {}}, "\"b\"=hex:"},
        // "a"=hex: is 8 columns, each byte 3 more; a line is broken once it passes 76.
        {"hex that just fits one line",
         {"a", kRegBinary, Bytes(23)},
         "\"a\"=hex:" + HexLines(23, {})},
        {"hex one byte over a line",
         {"a", kRegBinary, Bytes(24)},
         "\"a\"=hex:" + HexLines(24, {23})},
        {"hex that fills a second line",
         {"a", kRegBinary, Bytes(48)},
         "\"a\"=hex:" + HexLines(48, {23})},
        {"hex of three lines", {"a", kRegBinary, Bytes(49)}, "\"a\"=hex:" + HexLines(49, {23, 25})},
        {"hex far longer than the block written at once",
         {"a", kRegBinary, Bytes(100000)},
         "\"a\"=hex:" + HexLines(100000, std::vector<std::size_t>(4000, 25), 23)},
        {"a long name leaves less room",
         {name60, kRegBinary, Bytes(8)},
         "\"" + name60 + "\"=hex:" + HexLines(8, {4})},
        {"the default value's hex", {"", kRegBinary, Bytes(26)}, "@=hex:" + HexLines(26, {24})},
        {"typed hex counts its type", {"a", 0x7, Bytes(23)}, "\"a\"=hex(7):" + HexLines(23, {22})},
        {"escapes count in the name",
         {"\"\"", kRegBinary, Bytes(23)},
         R"("\"\""=hex:)" + HexLines(23, {22})},
        // The column is the name's length in UTF-8 bytes.
        {"a name beyond ASCII", {"üü", kRegBinary, Bytes(23)}, "\"üü\"=hex:" + HexLines(23, {22})},
    };
}

// Runs each table entry four ways, both forms in both encodings, against one expected text. Line
// breaks must therefore fall at the same place in UTF-16 as in UTF-8.
TEST(RegFileWriterTest, WritesEachValueAsTheRegistryEditorDoesInBothEncodings) {
    for (const auto& c : WrittenValues()) {
        for (const auto form : {Form::Values, Form::Packed}) {
            SCOPED_TRACE(std::string(c.name) + (form == Form::Packed ? ", packed" : ""));
            // The first CR LF after the value ends its line, the second is the blank line that
            // closes the section.
            const std::string expected =
                std::string(kHeader) + "[HKEY_CURRENT_USER\\K]\r\n" + c.line + "\r\n\r\n";
            // The UTF-8 file is compared as it is, so it must start directly with the header,
            // without a byte order mark.
            EXPECT_EQ(Write(Encoding::Utf8, form, "HKEY_CURRENT_USER\\K", {c.value}), expected);
            EXPECT_EQ(Write(Encoding::Utf16, form, "HKEY_CURRENT_USER\\K", {c.value}),
                      Utf16File(expected));
        }
    }
}

// Several keys go through one writer, so the header must appear once only. Values keep the order
// given (b, the default value, a), and quotes and brackets in a key name are not escaped.
TEST(RegFileWriterTest, WritesSectionsOfKeysAndTheirValuesInOrder) {
    std::string expected = kHeader;
    expected += "[HKEY_CURRENT_USER]\r\n\"on root\"=\"r\"\r\n\r\n"
                "[HKEY_CURRENT_USER\\Zürich \"HQ\" [1]\\\xF0\x9F\x98\x80]\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\K]\r\n\"b\"=dword:00000001\r\n@=\"\"\r\n\"a\"=\"x\"\r\n\r\n";
    for (const auto encoding : {Encoding::Utf8, Encoding::Utf16}) {
        for (const auto form : {Form::Values, Form::Packed}) {
            std::ostringstream out;
            {
                RegFileWriter writer(out, encoding);
                // A root without values has no section.
                Write(writer, form, "HKEY_CLASSES_ROOT", {});
                // Here the packed data is wholly empty, without even a format byte, and must be
                // taken as no values instead of a damaged store.
                writer.WritePackedKey(RegistryPath::Parse("HKEY_CLASSES_ROOT").value(), {});
                Write(writer, form, "HKEY_CURRENT_USER",
                      {{"on root", kRegText, test::Utf16Z("r")}});
                // Unlike a root, a subkey without values still gets its section, since otherwise
                // the key itself would be missing from the file.
                Write(writer, form, "HKEY_CURRENT_USER\\Zürich \"HQ\" [1]\\\xF0\x9F\x98\x80", {});
                Write(writer, form, "HKEY_LOCAL_MACHINE\\K",
                      {{"b", kRegNumber, {1, 0, 0, 0}},
                       {"", kRegText, test::Utf16Z("")},
                       {"a", kRegText, test::Utf16Z("x")}});
            }
            EXPECT_EQ(out.str(), encoding == Encoding::Utf8 ? expected : Utf16File(expected));
        }
    }
}

// C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte. The text must be rejected in
// UTF-8 output as well, where no conversion would be needed.
TEST(RegFileWriterTest, APackedTextThatIsNoUtf8IsADamagedStoreAndLeavesItsSectionOut) {
    // Format, then the value: name "a", type 1, 2 bytes of text (length doubled,
    // plus one for text), and bytes that are no UTF-8.
    const std::vector<std::uint8_t> blob = {1, 1, 'a', 1, 5, 0xC3, 0x28};
    for (const auto encoding : {Encoding::Utf8, Encoding::Utf16}) {
        std::ostringstream out;
        {
            RegFileWriter writer(out, encoding);
            // A good section is written first, to show that the later failure does not take away
            // what came before it.
            Write(writer, Form::Values, "HKEY_CURRENT_USER\\A", {});
            EXPECT_THROW(
                writer.WritePackedKey(RegistryPath::Parse("HKEY_CURRENT_USER\\K").value(), blob),
                StoreError);
        }
        // Not even the header line of K may appear, so the writer must not let a section out
        // before its values have proved readable.
        const std::string expected = std::string(kHeader) + "[HKEY_CURRENT_USER\\A]\r\n\r\n";
        EXPECT_EQ(out.str(), encoding == Encoding::Utf8 ? expected : Utf16File(expected));
    }
}

} // namespace
} // namespace qorvel::host
