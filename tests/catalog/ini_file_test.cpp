// The INI reader: line splitting, comments, sections and keys.

#include "catalog/IniFile.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// The tests follow a text from raw lines through section headers to keys and values. A CIniFile
// given a name and a text reads that text; given only a name, it derives a resource name and reads
// the built-in text. GetString looks for one key and falls back to a default, while GetSection
// replaces a list with the rebuilt key lines of a section. Section names are matched without
// regard to case, but the keys of GetString are case-sensitive.
TEST(IniFileLines, LineBreaksOfEveryKind) {
    // CR LF counts as one break, and a lone CR or LF as one each. In "a\n\rb" the order is
    // reversed, so there are two breaks with an empty line between them; "a\r\r\nb" is a CR
    // followed by a CR LF pair. A break at the very end closes the last line and does not start
    // another.
    const struct {
        const char* text;
        CStringArray lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\r\n\r\nx", {"", "", "x"}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        CTextLines lines;
        lines.LoadFromText(c.text);
        EXPECT_EQ(static_cast<const CStringArray&>(lines), c.lines) << '"' << c.text << '"';
    }
}

TEST(IniFileLines, CommentLinesGoAndTrailingCommentsStay) {
    // Blanks and tabs in front of ";" do not save a line from being dropped, but a ";" further
    // along belongs to the value.
    const CIniFile ini("X.INI", "; first\n  \t; indented\n[S]\nk=v ; not a comment\n;k=hidden\n");
    EXPECT_EQ(static_cast<const CStringArray&>(ini.Lines()),
              (CStringArray{"[S]", "k=v ; not a comment"}));
    EXPECT_EQ(ini.GetString("S", "k", "d"), "v ; not a comment");
}

TEST(IniFileSections, LookupIgnoresCaseButNotBlanks) {
    const CIniFile ini("X.INI", "[A]\nx=1\n[B]\nx=2\n[C] \ny=3\n[D]\ny=4\n");
    EXPECT_EQ(ini.GetString("a", "x", "d"), "1");
    // The section is found, but key "X" is not "x", so the default comes back.
    EXPECT_EQ(ini.GetString("A", "X", "d"), "d");
    EXPECT_EQ(ini.GetString("b", "x", "d"), "2");
    // The result is the index of the header among the kept lines: [A] is 0, x=1 is 1 and [B] is 2.
    EXPECT_EQ(ini.FindSection("b"), 2);
    // "[C] " is no header to find, but it still ends section B.
    EXPECT_EQ(ini.FindSection("C"), -1);
    EXPECT_EQ(ini.GetString("B", "y", "d"), "d");
    EXPECT_EQ(ini.GetString("D", "y", "d"), "4");
    EXPECT_EQ(ini.GetString("Missing", "x", "d"), "d");
}

TEST(IniFileSections, OnlyTheFirstOfTwoSectionsIsRead) {
    // [s] names the same section as [S], since case is ignored. Its lines are not merged in, so b
    // gives the default although a later line holds it.
    const CIniFile ini("X.INI", "[S]\na=1\n[s]\na=2\nb=3\n");
    EXPECT_EQ(ini.GetString("S", "a", "d"), "1");
    EXPECT_EQ(ini.GetString("S", "b", "d"), "d");
    CStringArray lines;
    ini.GetSection("s", lines);
    EXPECT_EQ(lines, CStringArray{"a=1"});
}

TEST(IniFileKeys, GetStringMatchesTheExactKeyOfTheFirstLine) {
    // Keys keep their blanks and values lose theirs: "spaced " finds x but "spaced" does not, and
    // "v" gives "padded". Only the first "=" separates, so "a" gives "b=c". The empty key finds
    // nothing, even though the line "=z" is there. Reading stops at [T], so k=6 plays no part.
    const CIniFile ini("X.INI", "[S]\nk=\nk=5\nspaced =x\n  lead=y\nv=  padded  \nnoeq\n=z\n"
                                "a=b=c\n[T]\nk=6\n");
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"k", "d"}, // the first k is empty: the default, the second k is never read
        {"spaced", "d"}, {"spaced ", "x"}, {"lead", "d"}, {"  lead", "y"}, {"v", "padded"},
        {"noeq", "d"},   {"", "d"},        {"a", "b=c"},  {"K", "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.GetString("S", c.key, "d"), c.expected) << '"' << c.key << '"';
    }
}

TEST(IniFileKeys, GetSectionRebuildsEveryKeyLine) {
    // Blank lines, lines without "=" and lines with an empty key are dropped, whereas "k=" with an
    // empty value stays. "  k =  v  " becomes "  k =v": the key is kept as written and the value
    // is trimmed. "next=[x]" does not begin with "[" and therefore does not end the section.
    const CIniFile ini("X.INI", "[S]\nk=\n\n   \nk=5\n  k =  v  \nnoeq\n=z\nnext=[x]\n[T]\nt=1\n");
    CStringArray lines{"stale"};
    ini.GetSection("S", lines);
    EXPECT_EQ(lines, (CStringArray{"k=", "k=5", "  k =v", "next=[x]"}));
    // A section that does not exist still clears the list, so the lines of the previous call do
    // not survive.
    ini.GetSection("none", lines);
    EXPECT_TRUE(lines.empty());
}

TEST(IniFileParts, HeaderKeyAndValueParts) {
    // Blanks around the brackets are accepted here, although FindSection does not find such a
    // header. That is why "[C] " in the section test ends a section without opening one that can
    // be read.
    EXPECT_TRUE(CIniFile::IsSectionHeader("  [x]  "));
    EXPECT_TRUE(CIniFile::IsSectionHeader("[]"));
    EXPECT_FALSE(CIniFile::IsSectionHeader("[x"));
    EXPECT_FALSE(CIniFile::IsSectionHeader(" "));
    EXPECT_EQ(CIniFile::GetKeyPart(" k =v"), " k ");
    EXPECT_EQ(CIniFile::GetKeyPart("kv"), "");
    // The key only has to occur somewhere before the "=", so this is looser than the exact match
    // of GetString. An empty key gives an empty value.
    const struct {
        const char* line;
        const char* key;
        const char* expected;
    } cases[] = {
        {"k= v ", "k", "v"}, {"k=v", "", ""},
        {"", "k", ""},       {"k=v", "x", ""}, // key not in the line
        {"a=k", "k", ""},                      // key only after the "="
        {"xk=v", "k", "v"},                    // a substring before the "=" will do
        {"K=v", "k", ""},                      // case-sensitive
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CIniFile::GetValuePart(c.line, c.key), c.expected) << c.line << " / " << c.key;
    }
}

TEST(IniFileResources, FileNameSelectsTheBuiltInText) {
    // Everything up to the last slash, backslash or colon is dropped, the rest is put in upper
    // case, and each dot becomes an underscore: "C:test.ini" gives "TEST_INI".
    const struct {
        const char* fileName;
        const char* resource;
    } cases[] = {
        {"Sys5250.ini", "SYS5250_INI"},
        {"C:\\Program Files\\Qorvel\\Sys5250.ini", "SYS5250_INI"},
        {"/usr/lib/x86_64-linux-gnu/HP.INI", "HP_INI"},
        {"C:test.ini", "TEST_INI"},
        {"a.b.c", "A_B_C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CIniFile::ResourceName(c.fileName), c.resource) << c.fileName;
    }
    const CIniFile ini("/some/dir/test.ini");
    // FileName keeps the path as given; only the lookup of the text leaves the directory out.
    EXPECT_EQ(ini.FileName(), "/some/dir/test.ini");
    EXPECT_EQ(ini.GetString("First", "Alpha", "d"), "1");
    EXPECT_EQ(ini.GetString("First", "Beta", "d"), "two words");
    EXPECT_EQ(ini.GetString("First", "Empty", "d"), "d");
    EXPECT_EQ(ini.GetString("Second", "Alpha", "d"), "2");
}

TEST(IniFileResources, MissingTextShowsTheErrorNumberAndReadsAsEmpty) {
    std::vector<std::pair<CString, CString>> shown;
    SetMessageBoxPresenter([&](CWnd* owner, const CString& text, const CString& caption, UINT) {
        EXPECT_EQ(owner, nullptr);
        shown.emplace_back(caption, text);
        return IDOK;
    });
    // The message appears during construction, so the presenter has to be installed before this
    // line.
    const CIniFile ini("NOSUCH.INI");
    SetMessageBoxPresenter({});
    EXPECT_EQ(shown, (std::vector<std::pair<CString, CString>>{{"Error", "1814"}}));
    EXPECT_TRUE(ini.Lines().empty());
    // The object stays usable after the failed load and answers like an empty text: defaults from
    // GetString and a cleared list from GetSection.
    EXPECT_EQ(ini.GetString("First", "Alpha", "d"), "d");
    CStringArray lines{"stale"};
    ini.GetSection("First", lines);
    EXPECT_TRUE(lines.empty());
}

} // namespace
