// qorvel's commands run in-process with a stand-in for the wizard: the command
// line the wizard gets, the exit statuses, and list, show, export and import.
#include "host/Program.h"
#include "host/HostTestUtil.h"
#include "host/RegistryStore.h"
#include "host/WriteSet.h"
#include "support/ReadFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qorvel::host {
namespace {

// Calls RunProgram inside the test process with string streams for its output and a recorder in
// place of the wizard. Store fills an SQLite file in a temporary directory, Run passes that file
// with --registry, and the test then compares exit status, output, the line the wizard received
// and the store's contents. The recorder can hand the call on to a wizard of the test's own, which
// changes the registry through the host table or throws. A connection is spread over two keys, one
// for its settings and one for its registration, and many tests fill just one of them on purpose.
const std::string kSettings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";
const std::string kRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";

struct Result {
    // Stays -1 unless RunProgram has returned, so it cannot be taken for one of the program's exit
    // statuses.
    int status = -1;
    std::string out;
    std::string err;
};

using qorvel::test::ReadFile;

class ProgramTest : public ::testing::Test {
protected:
    Result Run(std::vector<std::string> args, const WizardEntry& wizard = {}) {
        // Put in front, because a "--" among the arguments ends the options and would turn a later
        // --registry into plain words.
        args.insert(args.begin(), {"--registry", m_store});
        return RunBare(args, wizard);
    }
    Result RunOnTerminal(std::vector<std::string> args) {
        args.insert(args.begin(), {"--registry", m_store});
        ProgramEnvironment environment;
        // Replaces the check for a real terminal, since the output goes to a string stream here.
        environment.outputIsTerminal = true;
        return RunBare(args, {}, environment);
    }
    // Adds no --registry, so a test can choose the store itself or show that none is needed.
    Result RunBare(const std::vector<std::string>& args, const WizardEntry& wizard = {},
                   const ProgramEnvironment& environment = {}) {
        std::ostringstream out;
        std::ostringstream err;
        // Cleared for every run: an empty optional afterwards means that the wizard was not
        // called, which is different from a call with an empty line.
        m_wizardLine.reset();
        const WizardEntry recorder = [&](const char* line, const RegistryHostTable* table) {
            m_wizardLine = line;
            // The line is recorded first, so it is known even if the test's wizard throws. Without
            // such a wizard the call succeeds and changes nothing.
            return wizard ? wizard(line, table) : 0;
        };
        Result result;
        result.status = RunProgram(args, recorder, out, err, environment);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    // Stores text values: {key below HKEY_LOCAL_MACHINE..., name, text}.
    void Store(const std::vector<std::array<std::string, 3>>& values) {
        RegistryStore store(m_store);
        WriteSet writes(store);
        for (const auto& [key, name, text] : values) {
            const auto path = RegistryPath::Parse(key).value();
            // The same key may appear in several entries, so creating a key that already exists
            // has to succeed.
            ASSERT_TRUE(writes.CreateKey(path));
            // Type 1 is REG_SZ, whose data is UTF-16 with a terminating zero.
            ASSERT_TRUE(writes.SetValue(path, {name, 1, test::Utf16Z(text)}));
        }
        // One Apply after the loop: if an assertion above fails, the function returns and nothing
        // at all is stored.
        store.Apply(writes);
    }
    std::string Dump() {
        // Opens the file anew, so the dump shows what was really applied and not some state held
        // in memory.
        RegistryStore store(m_store);
        return test::DumpRegistry(store);
    }

    qorvel::test::TempDirectory m_dir;
    // Declared after m_dir because it is built from it.
    const std::string m_store = m_dir / "registry.sqlite";
    std::optional<std::string> m_wizardLine;
};

TEST_F(ProgramTest, BuildsTheWizardsCommandLine) {
    for (const std::string& name :
         {std::string("Main"), std::string("My Host 2"), std::string(255, 'n'),
          std::string("Zürich"), std::string("-x")}) {
        // edit and delete look the name up before they call the wizard, so the connections have to
        // exist.
        Store({{kSettings + "\\" + name, "Host Address", "h"}});
    }
    // Pairs of arguments and the exact line the wizard must get. new gives an empty line, edit and
    // delete put the name in quotes behind /e or /d. The "--" lets "-x" pass as a name and not as
    // an option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"new"}, ""},
        {{"edit", "Main"}, "/e\"Main\""},
        {{"delete", "My Host 2"}, "/d\"My Host 2\""},
        {{"edit", std::string(255, 'n')}, "/e\"" + std::string(255, 'n') + "\""},
        {{"edit", "Zürich"}, "/e\"Zürich\""},
        {{"--", "edit", "-x"}, "/e\"-x\""},
        // Raw lines go over unchanged; several words are joined by blanks.
        {{"/e\"Main\""}, "/e\"Main\""},
        {{"/P\"Main\" /d\"Other\""}, "/P\"Main\" /d\"Other\""},
        {{"/d", "\"Main\""}, "/d \"Main\""},
        {{"/x\"Main\""}, "/x\"Main\""},
        // A raw line names what it likes: the wizard decides.
        {{"/d\"Nobody\""}, "/d\"Nobody\""},
        {{"/d\"Main"}, "/d\"Main"},
    };
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(line);
        const auto result = Run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        // An empty optional is not equal to "", so even the case of new proves that the wizard was
        // called.
        EXPECT_EQ(m_wizardLine, line);
    }
}

TEST_F(ProgramTest, RefusesWhatTheWizardWouldMisreadWithoutCallingIt) {
    // No connection is stored here, and the status is still 2 and not the 1 of a missing name. The
    // arguments are therefore checked before the name is looked up.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"delete", "A\" x"}, "double quote"},
        {{"edit", "A\\B"}, "backslash"},
        {{"edit", "tab\there"}, "control character"},
        {{"delete", "bell\x07"}, "control character"},
        {{"edit", std::string(260, 'n')}, "259 bytes"},
        {{"edit", "Zürich" + std::string(253, 'n')}, "259 bytes"}, // 260 bytes, 259 characters
        {{"edit", ""}, "empty"},
        {{"/dMain"}, "qorvel delete NAME"},
        {{"/EMain"}, "qorvel edit NAME"},
        {{"/p"}, "qorvel edit NAME"},
        // The hint names the line that does what was meant.
        {{"/d Main"}, "qorvel '/d\"Main\"'"},
        {{"/e", "Main"}, "qorvel '/e\"Main\"'"},
        // Any other first word is no wizard line: the closest command is offered.
        {{"lsit"}, "unknown command \"lsit\"; did you mean \"list\"?"},
        {{"Edit", "Main"}, "did you mean \"edit\"?"},
        {{"delet", "Main"}, "did you mean \"delete\"?"},
        {{"exprot"}, "did you mean \"export\"?"},
        {{"Main"}, "unknown command \"Main\"; see qorvel --help"},
        {{"x"}, "unknown command \"x\"; see"},
        {{"new", "Main"}, "usage: qorvel new"},
        {{"list", "--terse", "--json"}, "exclude each other"},
        {{"show", "Main", "--terse"}, "--terse goes with list only"},
        {{"export", "--json"}, "--json goes with list and show only"},
        {{"help", "lsit"}, "no command \"lsit\""},
        {{"x/dMain"}, "unknown command \"x/dMain\""},
        {{"edit"}, "usage: qorvel edit NAME"},
        {{"delete", "a", "b"}, "usage: qorvel delete NAME"},
        {{"show"}, "usage"},
        {{"list", "x"}, "usage"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"edit", "Main", "-o", "f"}, "export only"},
        {{"--registry"}, "needs a path"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const auto result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_FALSE(m_wizardLine);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        // Exactly one line break: the message stays a single line even when the name contains a
        // tab or another control character.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

TEST_F(ProgramTest, EditAndDeleteOfAMissingNameExit1WithoutTheWizard) {
    // One connection has settings but no registration, the other a registration but no settings.
    Store({{kSettings + "\\Settings Only", "Host Address", "h"},
           {kRegistration + "\\Registered Only", "Icon", "0"}});
    for (const char* command : {"edit", "delete"}) {
        SCOPED_TRACE(command);
        const auto missing = Run({command, "Nobody"});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err, "qorvel: no connection \"Nobody\"\n");
        EXPECT_FALSE(m_wizardLine);
        // Either half of a connection is enough to find it, in any case.
        for (const char* name : {"settings only", "REGISTERED ONLY"}) {
            // The recorder changes nothing, so both connections are still there when the loop
            // comes round with delete.
            EXPECT_EQ(Run({command, name}).status, 0);
            EXPECT_TRUE(m_wizardLine);
        }
    }
}

TEST_F(ProgramTest, ListPrintsATableOnATerminalAndTabsOtherwise) {
    // Covers the combinations: main and Prt have both halves, Ärger has settings only, Zed a
    // registration only. Prt lacks host and port.
    Store({
        {kSettings + "\\main", "Device ID", "07,\"3477-FC\""},
        {kSettings + "\\main", "Host Address", "as400.example"},
        {kSettings + "\\main", "Port Number", "23"},
        {kRegistration + "\\main", "Icon", "0"},
        {kSettings + "\\Ärger", "Device ID", "41,VT220"},
        {kSettings + "\\Ärger", "Host Address", "vt"},
        {kSettings + "\\Ärger", "Port Number", "2323"},
        {kSettings + "\\Prt", "Device ID", "30,\"3287-1\""},
        {kRegistration + "\\Prt", "Icon", "5"},
        {kRegistration + "\\Zed", "Icon", "0"},
    });
    const auto table = RunOnTerminal({"list"});
    EXPECT_EQ(table.status, 0);
    // Column widths follow the longest entry plus two blanks: "ASCII VT220 (not registered)" has
    // 28 characters, so HOST starts 30 after SESSION. They count characters and not bytes, or
    // Ärger with its 6 bytes would be out of line. Sorting ignores ASCII case and puts the Ä after
    // the plain letters. Lines end without trailing blanks.
    EXPECT_EQ(table.out, "NAME   SESSION                       HOST           PORT\n"
                         "main   TN5250 display                as400.example  23\n"
                         "Prt    TN3270 printer\n"
                         "Zed    (no settings)\n"
                         "Ärger  ASCII VT220 (not registered)  vt             2323\n");
    // Every line has three tabs even if fields are empty, so a script can split it by position.
    // Zed counts as a display here, although the table says that it has no settings.
    const std::string tabs = "main\tdisplay\tas400.example\t23\n"
                             "Prt\tprinter\t\t\n"
                             "Zed\tdisplay\t\t\n"
                             "Ärger\tdisplay\tvt\t2323\n";
    EXPECT_EQ(Run({"list"}).out, tabs);
    // --terse gives the form for scripts on a terminal too.
    EXPECT_EQ(RunOnTerminal({"list", "--terse"}).out, tabs);

    const auto json = nlohmann::json::parse(RunOnTerminal({"list", "--json"}).out);
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0], (nlohmann::json{{"name", "main"},
                                       {"session", "TN5250 display"},
                                       {"host", "as400.example"},
                                       {"port", "23"},
                                       {"registered", true}}));
    // In JSON the missing registration is a field of its own, so the session text does not carry
    // the remark that the table adds.
    EXPECT_EQ(json[3]["session"], "ASCII VT220");
    EXPECT_EQ(json[3]["registered"], false);
    EXPECT_EQ(json[2]["session"], "(no settings)");
}

TEST_F(ProgramTest, ShowAsJsonKeepsEveryValuesTypeAndData) {
    // Quotes and a backslash at the end of the text have to be escaped in the JSON and come back
    // unchanged.
    Store({{kSettings + "\\Main", "Host Address", "h \"quoted\"\\"},
           {kSettings + "\\Main\\Display Setting", "Form Feed", "1"},
           {kRegistration + "\\Main", "Icon", "0"}});
    {
        RegistryStore store(m_store);
        WriteSet writes(store);
        const auto key = RegistryPath::Parse(kSettings + "\\Main").value();
        // Store writes text only, so the other types are set here. The number is little-endian: 10
        // 8B 00 00 is 0x8B10, which is 35600 in the output.
        ASSERT_TRUE(writes.SetValue(key, {"Local Port", kRegNumber, {0x10, 0x8B, 0, 0}}));
        ASSERT_TRUE(writes.SetValue(key, {"Raw", kRegBinary, {0x1B, 0x45}}));
        // One byte cannot be UTF-16, as a unit takes two.
        ASSERT_TRUE(writes.SetValue(key, {"Odd", kRegText, {0x41}})); // no UTF-16 at all
        store.Apply(writes);
    }
    const auto result = Run({"show", "main", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    // Asked for as "main", the connection is shown with its stored spelling.
    EXPECT_EQ(json["name"], "Main");
    EXPECT_EQ(json["registration"]["path"], kRegistration + "\\Main");
    EXPECT_EQ(json["registration"]["values"]["Icon"],
              (nlohmann::json{{"type", "REG_SZ"}, {"data", "0"}}));
    const auto& settings = json["settings"];
    EXPECT_EQ(settings["values"]["Host Address"]["data"], "h \"quoted\"\\");
    EXPECT_EQ(settings["values"]["Local Port"],
              (nlohmann::json{{"type", "REG_DWORD"}, {"data", 35600}}));
    EXPECT_EQ(settings["values"]["Raw"], (nlohmann::json{{"type", "REG_BINARY"}, {"hex", "1b45"}}));
    // Text that cannot be decoded keeps its type but appears as hex in place of data, so nothing
    // is lost or made up.
    EXPECT_EQ(settings["values"]["Odd"], (nlohmann::json{{"type", "REG_SZ"}, {"hex", "41"}}));
    EXPECT_EQ(settings["keys"]["Display Setting"]["values"]["Form Feed"]["data"], "1");
    // A key without subkeys has an empty object and not a missing member, so a reader can walk the
    // tree without checking at each level.
    EXPECT_EQ(settings["keys"]["Display Setting"]["keys"], nlohmann::json::object());

    Store({{kSettings + "\\Alone", "Host Address", "a"}});
    // Without a registration the member is null, which tells a missing key from one that has no
    // values.
    EXPECT_TRUE(
        nlohmann::json::parse(Run({"show", "Alone", "--json"}).out)["registration"].is_null());
}

TEST_F(ProgramTest, EachCommandsHelpShowsItsOwnUsage) {
    for (const char* command :
         {"new", "edit", "delete", "list", "show", "export", "import", "help"}) {
        SCOPED_TRACE(command);
        const std::string usage = std::string("usage: qorvel [--registry PATH] ") + command;
        // The last form adds arguments that the command would otherwise refuse: a request for help
        // is answered before they are checked.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {command, "--help"}, {"help", command}, {command, "-h", "x", "y"}}) {
            const auto result = RunBare(args);
            EXPECT_EQ(result.status, 0);
            // rfind with position 0 looks at the start of the text alone. The search from position
            // 1 below then makes sure that no second usage follows.
            EXPECT_EQ(result.out.rfind(usage, 0), 0u) << result.out;
            EXPECT_EQ(result.out.find("usage:", 1), std::string::npos) << result.out;
        }
    }
    EXPECT_NE(RunBare({"help"}).out.find("qorvel [--registry PATH] import FILE"),
              std::string::npos);
}

TEST_F(ProgramTest, ExitsWithTheWizardsResult) {
    // Both results pass through unchanged and without a message, so a wizard that returns 1 is not
    // reported as an error.
    for (const int32_t wizardResult : {0, 1}) {
        const auto result =
            Run({"new"}, [&](const char*, const RegistryHostTable*) { return wizardResult; });
        EXPECT_EQ(result.status, wizardResult);
        EXPECT_EQ(result.err, "");
    }
    // The wizard creates a key and then throws something that is not a std::exception. The program
    // must survive it, exit with 1 and discard the key.
    const auto thrown = Run({"/e\"Main\""}, [](const char*, const RegistryHostTable* t) -> int32_t {
        t->pfnCreateKey((kSettings + "\\Main").c_str());
        throw 42;
    });
    EXPECT_EQ(thrown.status, 1);
    EXPECT_NE(thrown.err.find("not saved"), std::string::npos) << thrown.err;
    EXPECT_EQ(Dump().find("Corvane"), std::string::npos);
}

TEST_F(ProgramTest, ExitsWith3AndChangesNothingWhenTheStoreStaysBusy) {
    Store({{kSettings + "\\Main", "Host Address", "old"}});
    const std::string before = Dump();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_store.c_str(), &holder), SQLITE_OK);
    // Takes SQLite's write lock and keeps it. Others can still read, so the program finds Main and
    // runs the wizard, and fails when it comes to applying the changes.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Result saved;
    Result deleted;
    {
        // 50 ms in place of the usual waiting time, so that the two runs give up quickly.
        const qorvel::test::ScopedEnv busyTimeout("QORVEL_BUSY_TIMEOUT_MS", "50");
        saved = Run({"edit", "Main"}, [](const char*, const RegistryHostTable* t) {
            const auto data = test::Utf16Z("new");
            // "new" takes three UTF-16 units and the terminating zero a fourth, which makes 8
            // bytes.
            t->pfnSetValue((kSettings + "\\Main\\Host Address").c_str(), 1, data.data(), 8);
            return 0;
        });
        deleted = Run({"delete", "Main"}, [](const char*, const RegistryHostTable* t) {
            t->pfnDeleteKey((kSettings + "\\Main").c_str());
            return 0;
        });
    }
    // The lock has to be released before Dump opens the store for the comparison below.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(saved.status, 3);
    EXPECT_NE(saved.err.find("the connection was not saved"), std::string::npos) << saved.err;
    EXPECT_NE(saved.err.find(m_store), std::string::npos) << saved.err;
    EXPECT_EQ(deleted.status, 3);
    // The message depends on what the wizard tried to do: a call that deletes is not reported as a
    // failed save.
    EXPECT_NE(deleted.err.find("the connection was not deleted"), std::string::npos);
    EXPECT_EQ(Dump(), before);
}

TEST_F(ProgramTest, AStoreThatCannotBeOpenedGivesExit2NamingThePath) {
    std::ofstream(m_dir / "file") << "x";
    std::ofstream(m_dir / "text.sqlite") << std::string(2000, 'x');
    std::filesystem::create_directory(m_dir / "folder");
    // {store path, what the message names}
    const std::vector<std::pair<std::string, std::string>> cases = {
        {m_dir / "file" + "/registry.sqlite", "the folder " + m_dir / "file"}, // cannot be made
        {m_dir / "text.sqlite", m_dir / "text.sqlite"},
        {m_dir / "folder", m_dir / "folder"},
    };
    for (const auto& [path, named] : cases) {
        SCOPED_TRACE(path);
        const auto result = RunBare({"--registry", path, "list"});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
    }
    // A file that is not a store must be left exactly as it was, not replaced with a new database.
    EXPECT_EQ(ReadFile(m_dir / "text.sqlite"), std::string(2000, 'x'));
}

TEST_F(ProgramTest, CreatesTheStoreAndItsFolderOnFirstUse) {
    // Neither of the two folders exists yet, so both have to be made.
    const std::string path = m_dir / "deep/er/registry.sqlite";
    {
        // Ends with its block, so the variable does not affect the second half of the test.
        const qorvel::test::ScopedEnv registry("QORVEL_REGISTRY", path);
        const auto result = RunBare({"list"});
        EXPECT_EQ(result.status, 0) << result.err;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    {
        // --registry wins over the environment.
        const qorvel::test::ScopedEnv registry("QORVEL_REGISTRY", m_dir / "unused.sqlite");
        EXPECT_EQ(Run({"list"}).status, 0);
    }
    // The store named by the variable is not merely left unread, it is not even created.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "unused.sqlite"));
}

TEST_F(ProgramTest, ListsConnectionsWithSessionHostAndPort) {
    // The keys prt and PRT differ in case only and must be joined into one connection.
    Store({
        {kSettings + "\\Main", "Device ID", "07,\"3477-FC\""},
        {kSettings + "\\Main", "Host Address", "as400.example"},
        {kSettings + "\\Main", "Port Number", "23"},
        {kRegistration + "\\Main", "Icon", "0"},
        {kSettings + "\\prt", "Device ID", "31,\"3287\""},
        {kSettings + "\\prt", "Host Address", "10.0.0.9"},
        {kRegistration + "\\PRT", "Icon", "5"},
        // The registration alone: its icon tells the session.
        {kRegistration + "\\Orphan", "Icon", "5"},
        // The model wins over the icon.
        {kSettings + "\\Vt", "Device ID", "40,VT100"},
        {kRegistration + "\\Vt", "Icon", "5"},
    });
    const auto result = Run({"list"});
    EXPECT_EQ(result.status, 0);
    // One line for the joined pair, spelled as in its settings. Sorting ignores case: by plain
    // bytes "prt" would come after "Vt".
    EXPECT_EQ(result.out, "Main\tdisplay\tas400.example\t23\n"
                          "Orphan\tprinter\t\t\n"
                          "prt\tprinter\t10.0.0.9\t\n"
                          "Vt\tdisplay\t\t\n");
}

TEST_F(ProgramTest, ListAndShowPrintControlCharactersOfStoredTextEscaped) {
    // A retitling sequence, a tab that would shift the columns, and the C1 CSI.
    Store({
        {kSettings + "\\Main", "Host Address", "\x1b]0;owned\x07h\tost"},
        {kSettings + "\\Main", "Port Number",
         "\xC2\x9B"
         "2J"},
        {kSettings + "\\Main", "Tab\tName", "x"},
    });
    const auto list = Run({"list"});
    EXPECT_EQ(list.status, 0);
    // The tab inside the host becomes \x09, so the line still has its three separating tabs.
    EXPECT_EQ(list.out, "Main\tdisplay\t\\x1b]0;owned\\x07h\\x09ost\t\\u009b2J\n");
    const auto show = Run({"show", "Main"});
    EXPECT_EQ(show.status, 0);
    // Host Address contains ASCII control characters and is shown as the bytes of its UTF-16 data,
    // where 1b,00 is the escape character and 00,00 the terminator. The port stays text with
    // U+009B escaped. Names are escaped as well.
    EXPECT_EQ(show.out, kSettings +
                            "\\Main\n"
                            "  Host Address = hex(1):1b,00,5d,00,30,00,3b,00,6f,00,77,00,6e,00,65,"
                            "00,64,00,07,00,68,00,09,00,6f,00,73,00,74,00,00,00\n"
                            "  Port Number = \"\\u009b2J\"\n"
                            "  Tab\\x09Name = \"x\"\n");
}

TEST_F(ProgramTest, ShowsTheSettingsAndTheRegistrationAsTrees) {
    // Main2 begins with the same letters and must not turn up in what is shown for Main.
    Store({
        {kSettings + "\\Main", "Host Address", "h"},
        {kSettings + "\\Main\\Display Setting\\Convert Codes", "00", "40,41"},
        {kSettings + "\\Main\\Display Setting", "Form Feed", "1"},
        {kRegistration + "\\Main", "Icon", "0"},
        {kSettings + "\\Main2", "Host Address", "other"},
    });
    const auto result = Run({"show", "MAIN"});
    EXPECT_EQ(result.status, 0);
    // A key's values come before its subkeys, and each level is indented by two more blanks. An
    // empty line separates settings and registration.
    EXPECT_EQ(result.out, kSettings +
                              "\\Main\n"
                              "  Host Address = \"h\"\n"
                              "  [Display Setting]\n"
                              "    Form Feed = \"1\"\n"
                              "    [Convert Codes]\n"
                              "      00 = \"40,41\"\n"
                              "\n" +
                              kRegistration + "\\Main\n  Icon = \"0\"\n");
    // Names with a backslash are simply not found here, with status 1, while edit refuses them
    // with status 2. The last one is the path of a key that does exist, but a key below a
    // connection is not itself a connection.
    for (const char* missing : {"Nobody", "Ma\\in", "Main\\Display Setting"}) {
        const auto none = Run({"show", missing});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err, "qorvel: no connection \"" + std::string(missing) + "\"\n");
    }
}

TEST_F(ProgramTest, ExportsAConnectionThatImportsIntoAnEmptyStore) {
    Store({
        {kSettings + "\\Main", "Host Address", "h"},
        {kSettings + "\\Main\\Printer Setting\\Commands", "00", "1B,45"},
        {kRegistration + "\\Main", "Icon", "0"},
        {kSettings + "\\Other", "Host Address", "o"},
        {kRegistration + "\\Other", "Icon", "0"},
    });
    const std::string file = m_dir / "main.reg";
    ASSERT_EQ(Run({"export", "main", "-o", file}).status, 0);
    // A file gets UTF-16 with its byte order mark: FF FE, then 'W' as 57 00. The length is given
    // because the expected text contains a zero byte.
    EXPECT_EQ(ReadFile(file).substr(0, 4), std::string("\xFF\xFEW\0", 4));

    const std::string fresh = m_dir / "fresh.sqlite";
    const auto imported = RunBare({"--registry", fresh, "import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const auto list = RunBare({"--registry", fresh, "list"});
    // Just Main arrives, although Other was in the exported store as well.
    EXPECT_EQ(list.out, "Main\tdisplay\th\t\n");
    const auto shown = RunBare({"--registry", fresh, "show", "Main"});
    // Both stores must show the same text, which covers the nested key and the registration and
    // not just the columns of list.
    EXPECT_EQ(shown.out, Run({"show", "Main"}).out);

    const auto utf8 = Run({"export", "Main", "--utf8"});
    // The 36 characters of the header line and its CR LF make 38. The text starts right at the
    // first byte, so there is no byte order mark.
    EXPECT_EQ(utf8.out.substr(0, 38), "Windows Registry Editor Version 5.00\r\n");
    EXPECT_EQ(Run({"export", "Nobody"}).status, 1);
    // export does not make missing folders for its output file, unlike the program with a new
    // store.
    EXPECT_EQ(Run({"export", "Main", "-o", m_dir / "no/such/folder.reg"}).status, 1);
}

TEST_F(ProgramTest, AnImportWithAnyErrorImportsNothing) {
    Store({{kSettings + "\\Main", "Host Address", "h"}});
    const std::string before = Dump();
    const std::string file = m_dir / "bad.reg";
    // The deletion and the new key are valid and come before the bad value. An import that applied
    // its entries one after the other would already have removed Main when it reached the error.
    std::ofstream(file, std::ios::binary)
        << "REGEDIT4\n"
           "[-HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main]\n"
           "[HKEY_LOCAL_MACHINE\\Software\\New]\n"
           "\"a\"=\"1\"\n"
           "\"b\"=hex:zz\n";
    const auto result = Run({"import", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(file + ":5: bad hex byte 'zz'"), std::string::npos) << result.err;
    EXPECT_EQ(Dump(), before);
    // Files that cannot be read: a message naming them, not a crash.
    std::filesystem::create_directory(m_dir / "folder.reg");
    for (const std::string& unreadable : {m_dir / "missing.reg", m_dir / "folder.reg"}) {
        SCOPED_TRACE(unreadable);
        const auto refused = Run({"import", unreadable});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("cannot read " + unreadable), std::string::npos) << refused.err;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(ProgramTest, HelpAndVersionNeedNoStore) {
    // The store's folder does not exist. If help opened the store, it would be created, which the
    // last check in this test would notice.
    const auto help = RunBare({"--registry", m_dir / "no/store", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("qorvel [--registry PATH] export [NAME]"), std::string::npos);
    const auto version = RunBare({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("qorvel ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "no"));
}

} // namespace
} // namespace qorvel::host
