// The command line that runs each kind of stored connection, and the stored
// values that keep a session from starting.
#include "host/start/SerialLine.h"
#include "host/start/SessionCommand.h"
#include "host/start/ShellQuote.h"

#include <gtest/gtest.h>

namespace qorvel::host::start {
namespace {

// Stored connections are turned into command lines here, and the result is compared as one line of
// shell text. A test fills a StoredConnection and a StartSurroundings and passes both to
// BuildSessionCommand, which returns a variant: a SessionCommand to run or a StartRefusal with a
// message. LineOf joins a command's environment, program and arguments through ShellCommandLine,
// so a change in quoting also shows in the command tests. The last tests call ParsePortSetting,
// SetLineAttributes and ShellCommandLine directly. The tests share no state; the helpers return
// fresh values that a test may alter.
StoredConnection Connection(const std::string& deviceId, const std::string& language = "") {
    StoredConnection c;
    c.name = "Main";
    c.hostAddress = "host.example";
    c.portNumber = "23";
    c.deviceId = deviceId;
    c.language = language;
    return c;
}

// The print command holds a blank on purpose, so the expected lines show it quoted as one word. No
// printer devices are set here, so the /dev/lp0 and /dev/ttyS0 of the expected lines are defaults.
StartSurroundings Terminal() {
    StartSurroundings around;
    around.onTerminal = true;
    around.term = "xterm-256color";
    around.printCommand = "/usr/bin/qorvel print";
    return around;
}

// The environment is passed apart from the words, so TERM=vt420 stands as an assignment in front
// of the program. Helpers and warnings are not part of the line and need checks of their own.
std::string LineOf(const SessionCommand& command) {
    std::vector<std::string> words = {command.emulator.program};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    return ShellCommandLine(command.environment, words);
}

struct CommandCase {
    const char* what;
    StoredConnection connection;
    StartSurroundings around;
    // The whole line, environment assignments first, quoted as ShellCommandLine quotes it. An
    // argument too many or in another place fails the case.
    std::string line;
    std::string package;
    // Program names in the order in which the command lists its helpers, since the vectors are
    // compared element by element.
    std::vector<std::string> helpers;
};

TEST(StartSessionCommandTest, RunsEachSessionWithItsClient) {
    // The quoted part of the device ID goes to -model, and the quoted part of the language chooses
    // the code page: "U.S. English" gives cp037. The device name LU01 comes before the host with
    // an @.
    auto lu = Connection("20,\"3278-2-E\"", "00,\"U.S. English\"");
    lu.deviceName = "LU01";
    // No TLS field is set: port 992 alone brings the L: prefix. Without a device name there is no
    // @ part either.
    auto tls = Connection("23,\"3278-5-E\"", "01,\"Italian\"");
    tls.portNumber = "992";
    // With an associated printer and both LPD values, the job goes to the queue through two
    // environment variables, and rlpr joins pr3287 as a helper. The blank in the queue name makes
    // the shell line quote that value.
    auto lpd = Connection("21,\"3278-3-E\"", "04,\"Austrian/German\"");
    lpd.associatedPrinter = true;
    lpd.lpdHostAddress = "printsrv";
    lpd.lpdPrinterName = "raw queue";
    // The same printer without LPD values falls back to a local device, so QORVEL_PRINT_DEVICE
    // takes the place of the LPD variables and rlpr is not needed.
    auto localAssoc = Connection("22,\"3278-4-E\"", "0F,\"Turkish\"");
    localAssoc.associatedPrinter = true;
    // associatedPrinter stays unset here. The LPD values by themselves must add no environment, no
    // -printerlu and no helper.
    auto lpdOnly = Connection("20,\"3278-2-E\"", "02,\"U.K. English\"");
    lpdOnly.lpdHostAddress = "printsrv";
    lpdOnly.lpdPrinterName = "q";
    // Used with the same connection as the first case, so the change from c3270 to x3270 can come
    // from the surroundings alone.
    auto graphical = Terminal();
    graphical.onTerminal = false;
    graphical.graphicalDisplay = true;
    // The address has colons of its own, so it needs brackets to keep the port apart. The port is
    // written anew from its number: "+2323" comes out as 2323. The brackets are also why the word
    // is quoted.
    auto ipv6 = Connection("20,\"3278-2-E\"", "05,\"Belgian\"");
    ipv6.hostAddress = "fe80::1";
    ipv6.portNumber = "+2323";
    // A device ID of a 3287 runs pr3287 itself as the session, not as a helper, which is why the
    // expected helpers are empty. LPT1: leads to the line printer device.
    auto printer = Connection("30,\"3287-1\"", "0C,\"Danish\"");
    printer.deviceName = "PRT1";
    printer.printerPort = "00,\"LPT1:\"";
    // COM1: leads to the serial device and adds the port setting to the environment, where the
    // program that prints can read it.
    auto serial = Connection("30,\"3287-1\"", "08,\"Spanish\"");
    serial.printerPort = "00,\"COM1:\"";
    serial.portSetting = "19200,E,7,2,H";
    // Copied after serial is filled, so it differs in the setting alone. An empty setting is
    // spelled out in full as 9600,N,8,1,X.
    auto serialDefault = serial;
    serialDefault.portSetting = "";
    // Both devices are set at once, so the two cases that use this show that the printer port
    // decides which one is taken: LPT1: the line device, COM1: the serial one.
    auto overrides = Terminal();
    overrides.lineDevice = "/dev/usb/lp0";
    overrides.serialDevice = "/dev/ttyUSB0";
    // Terminal sessions go to telnet, with host and port as two words. The 8-bit model adds -8 and
    // sets TERM to vt420. No language is given, and none is needed for the line.
    auto vt8 = Connection("44,\"VT420 8-Bit\"");
    auto ibm = Connection("45,\"IBM3151-31\"");
    ibm.portNumber = "2001";
    // For 5250 sessions the code page is given as a bare number, map=278 for "Finnish/Swedish",
    // and port 992 brings ssl: in place of the L: that the 3270 client gets.
    auto as400 = Connection("07,\"3477-FC\"", "0B,\"Finnish/Swedish\"");
    as400.deviceName = "QPADEV01";
    as400.portNumber = "992";
    // The manufacturer model is the part in parentheses, so "HP LaserJet Series II (*HPII)" yields
    // *HPII. Words with an asterisk are quoted, as a shell would expand them as patterns.
    auto as400Printer = Connection("10,\"3812-1\"", "03,\"French (AZERTY)\"");
    as400Printer.deviceName = "PRT01";
    as400Printer.messageQueue = "QSYSOPR";
    as400Printer.library = "*LIBL";
    as400Printer.font = "011";
    as400Printer.hostPrintTransform = true;
    as400Printer.printerModel = "30,\"HP LaserJet Series II (*HPII)\"";

    const std::vector<CommandCase> cases = {
        {"3270 display with its LU",
         lu,
         Terminal(),
         "c3270 -model 3278-2-E -codepage cp037 LU01@host.example:23",
         "c3270",
         {}},
        {"TLS on port 992",
         tls,
         Terminal(),
         "c3270 -model 3278-5-E -codepage cp280 L:host.example:992",
         "c3270",
         {}},
        {"associated printer to an LPD queue",
         lpd,
         Terminal(),
         "QORVEL_PRINT_LPD_HOST=printsrv QORVEL_PRINT_LPD_QUEUE='raw queue' c3270 -model 3278-3-E "
         "-codepage cp273 -printerlu . -xrm '*printer.command: /usr/bin/qorvel print' "
         "host.example:23",
         "c3270",
         {"pr3287", "rlpr"}},
        {"associated printer without LPD values prints to the printer port",
         localAssoc,
         Terminal(),
         "QORVEL_PRINT_DEVICE=/dev/lp0 c3270 -model 3278-4-E -codepage cp1026 -printerlu . -xrm "
         "'*printer.command: /usr/bin/qorvel print' host.example:23",
         "c3270",
         {"pr3287"}},
        {"LPD values without an associated printer start no printer",
         lpdOnly,
         Terminal(),
         "c3270 -model 3278-2-E -codepage cp285 host.example:23",
         "c3270",
         {}},
        {"a graphical display without a terminal",
         lu,
         graphical,
         "x3270 -model 3278-2-E -codepage cp037 LU01@host.example:23",
         "x3270",
         {}},
        {"an IPv6 address in brackets",
         ipv6,
         Terminal(),
         "c3270 -model 3278-2-E -codepage cp500 '[fe80::1]:2323'",
         "c3270",
         {}},
        {"3270 printer on LPT1:",
         printer,
         Terminal(),
         "QORVEL_PRINT_DEVICE=/dev/lp0 pr3287 -command '/usr/bin/qorvel print' -codepage cp277 "
         "PRT1@host.example:23",
         "pr3287",
         {}},
        {"3270 printer on COM1:",
         serial,
         Terminal(),
         "QORVEL_PRINT_DEVICE=/dev/ttyS0 QORVEL_PRINT_PORT_SETTING=19200,E,7,2,H pr3287 -command "
         "'/usr/bin/qorvel print' -codepage cp284 host.example:23",
         "pr3287",
         {}},
        {"COM1: without a port setting",
         serialDefault,
         overrides,
         "QORVEL_PRINT_DEVICE=/dev/ttyUSB0 QORVEL_PRINT_PORT_SETTING=9600,N,8,1,X pr3287 -command "
         "'/usr/bin/qorvel print' -codepage cp284 host.example:23",
         "pr3287",
         {}},
        {"another line printer device",
         printer,
         overrides,
         "QORVEL_PRINT_DEVICE=/dev/usb/lp0 pr3287 -command '/usr/bin/qorvel print' -codepage "
         "cp277 PRT1@host.example:23",
         "pr3287",
         {}},
        {"VT420 8-bit",
         vt8,
         Terminal(),
         "TERM=vt420 telnet -8 host.example 23",
         "inetutils-telnet",
         {}},
        {"IBM 3151",
         ibm,
         Terminal(),
         "TERM=ibm3151 telnet host.example 2001",
         "inetutils-telnet",
         {}},
        {"5250 display",
         as400,
         Terminal(),
         "tn5250 env.DEVNAME=QPADEV01 env.TERM=IBM-3477-FC map=278 ssl:host.example:992",
         "tn5250",
         {}},
        {"5250 printer",
         as400Printer,
         Terminal(),
         "QORVEL_PRINT_DEVICE=/dev/lp0 lp5250d env.DEVNAME=PRT01 env.TERM=IBM-3812-1 map=297 "
         "env.IBMMSGQNAME=QSYSOPR 'env.IBMMSGQLIB=*LIBL' env.IBMFONT=011 env.IBMTRANSFORM=1 "
         "'env.IBMMFRTYPMDL=*HPII' 'outputcommand=/usr/bin/qorvel print' "
         "host.example:23",
         "tn5250",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto built = BuildSessionCommand(c.connection, c.around);
        // ASSERT ends the test here, because std::get on the wrong alternative would throw. The
        // refusal message is read only when the check fails.
        ASSERT_TRUE(std::holds_alternative<SessionCommand>(built))
            << std::get<StartRefusal>(built).message;
        const auto& command = std::get<SessionCommand>(built);
        EXPECT_EQ(LineOf(command), c.line);
        EXPECT_EQ(command.emulator.package, c.package);
        std::vector<std::string> helpers;
        for (const auto& helper : command.helpers) {
            helpers.push_back(helper.program);
        }
        EXPECT_EQ(helpers, c.helpers);
    }
}

// The number before the comma stays 00 for each language, so the code page has to come from the
// quoted name. Languages may share a page: "Danish" and "Norwegian" both give cp277.
TEST(StartSessionCommandTest, EveryLanguageOfTheListHasItsHostCodePage) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"U.S. English", "cp037"},     {"Portuguese", "cp037"},
        {"Canadian French", "cp037"},  {"Dutch", "cp037"},
        {"Italian", "cp280"},          {"U.K. English", "cp285"},
        {"French (AZERTY)", "cp297"},  {"Austrian/German", "cp273"},
        {"Belgian", "cp500"},          {"Swiss (German)", "cp500"},
        {"Swiss (French)", "cp500"},   {"Spanish", "cp284"},
        {"Spanish-Speaking", "cp284"}, {"Finnish/Swedish", "cp278"},
        {"Danish", "cp277"},           {"Norwegian", "cp277"},
        {"Turkish", "cp1026"},
    };
    for (const auto& [language, codePage] : cases) {
        SCOPED_TRACE(language);
        const auto built = BuildSessionCommand(
            Connection("20,\"3278-2-E\"", std::string("00,\"") + language + "\""), Terminal());
        // A refusal would make std::get throw, which gtest reports as a failure of this test.
        const auto& command = std::get<SessionCommand>(built);
        EXPECT_EQ(LineOf(command),
                  std::string("c3270 -model 3278-2-E -codepage ") + codePage + " host.example:23");
        // A known language must not also bring the warning that the emulator's default is used.
        EXPECT_TRUE(command.warnings.empty());
    }
}

// The terminal cases give no language and still expect one warning at most, so the language
// warning does not apply to them. An older terminal may do for a lower model: linux is accepted
// for VT220 but not for VT320.
TEST(StartSessionCommandTest, WarnsWhenTheLanguageOrTerminalDoesNotFit) {
    struct WarningCase {
        StoredConnection connection;
        std::string term;
        std::string warning; // "" for none
    };
    const std::vector<WarningCase> cases = {
        {Connection("20,\"3278-2-E\"", "17,\"Japan\""), "xterm",
         "no host code page is known for the \"Language\" '17,\"Japan\"'; the emulator's default "
         "is used"},
        {Connection("20,\"3278-2-E\""), "xterm",
         "it has no \"Language\"; the emulator's default host code page is used"},
        {Connection("42,\"VT320\""), "linux",
         "this terminal (TERM=linux) may not show VT320 screens"},
        {Connection("41,\"VT220\""), "linux", ""},
        {Connection("43,\"VT420 7-Bit\""), "vt320",
         "this terminal (TERM=vt320) may not show VT420 7-Bit screens"},
        {Connection("43,\"VT420 7-Bit\""), "tmux-256color", ""},
        {Connection("45,\"IBM3151-31\""), "xterm",
         "this terminal (TERM=xterm) may not show IBM3151-31 screens"},
        {Connection("40,\"VT100\""), "", "this terminal (TERM=unset) may not show VT100 screens"},
        {Connection("40,\"VT100\""), "vt102", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connection.deviceId + " on " + c.term);
        auto around = Terminal();
        around.term = c.term;
        const auto built = BuildSessionCommand(c.connection, around);
        const auto& command = std::get<SessionCommand>(built);
        // The complete list is compared, so a second, unexpected warning fails the case as well.
        EXPECT_EQ(command.warnings,
                  c.warning.empty() ? std::vector<std::string>{} : std::vector{c.warning});
    }
}

TEST(StartSessionCommandTest, RefusesDamagedValuesNamingThem) {
    struct RefusalCase {
        const char* what;
        // Changes one connection that is otherwise fit to start, so that the refusal can be traced
        // to the value named in the message.
        std::function<void(StoredConnection&)> damage;
        std::string message;
    };
    const std::vector<RefusalCase> cases = {
        {"no host", [](auto& c) { c.hostAddress = ""; }, "it has no \"Host Address\""},
        {"host as an option", [](auto& c) { c.hostAddress = "-e"; },
         "\"Host Address\" '-e' starts with '-'"},
        {"host with an LU in it", [](auto& c) { c.hostAddress = "LU9@evil"; },
         "\"Host Address\" 'LU9@evil' is no host name or address"},
        {"host with a client prefix", [](auto& c) { c.hostAddress = "P:proxy"; },
         "\"Host Address\" 'P:proxy' is no host name or address"},
        {"host with a line break", [](auto& c) { c.hostAddress = "a\nb"; },
         "\"Host Address\" 'a\\x0Ab' is no host name or address"},
        {"no port", [](auto& c) { c.portNumber = ""; }, "it has no \"Port Number\""},
        {"port 0", [](auto& c) { c.portNumber = "0"; },
         "\"Port Number\" '0' is not a port from 1 to 65535"},
        {"port 65536", [](auto& c) { c.portNumber = "65536"; },
         "\"Port Number\" '65536' is not a port from 1 to 65535"},
        {"negative port", [](auto& c) { c.portNumber = "-23"; },
         "\"Port Number\" '-23' is not a port from 1 to 65535"},
        {"port with text", [](auto& c) { c.portNumber = "23a"; },
         "\"Port Number\" '23a' is not a port from 1 to 65535"},
        {"unknown 3270 model", [](auto& c) { c.deviceId = "2A,\"3278-9\""; },
         "\"Device ID\" '2A,\"3278-9\"' names no TN3270 display model"},
        {"unknown model family", [](auto& c) { c.deviceId = "77,\"X\""; },
         "\"Device ID\" '77,\"X\"' names no TN5250 session model"},
        {"LU as an option", [](auto& c) { c.deviceName = "-trace"; },
         "\"Device Name\" '-trace' starts with '-'"},
        {"LU that moves the host", [](auto& c) { c.deviceName = "LU1@other"; },
         "\"Device Name\" 'LU1@other' cannot be given as a device name"},
        {"LU with a blank", [](auto& c) { c.deviceName = "LU 1"; },
         "\"Device Name\" 'LU 1' cannot be given as a device name"},
        {"printer port of another kind",
         [](auto& c) {
             // The base connection is a 3270 display, so the device ID has to become a printer
             // before the printer port matters.
             c.deviceId = "30,\"3287-1\"";
             c.printerPort = "00,\"LPT2:\"";
         },
         "\"Printer Port\" '00,\"LPT2:\"' is neither LPT1: nor COM1:"},
        {"serial rate the line lacks",
         [](auto& c) {
             c.deviceId = "30,\"3287-1\"";
             c.printerPort = "00,\"COM1:\"";
             // The other four parts are valid, which leaves the rate as the reason. 14400 is a
             // number, but the serial line offers no such speed.
             c.portSetting = "14400,N,8,1,X";
         },
         "\"Port Setting\" '14400,N,8,1,X': a serial line here has no rate of 14400 baud"},
        {"serial data bits outside 5 to 8",
         [](auto& c) {
             c.deviceId = "30,\"3287-1\"";
             c.printerPort = "00,\"COM1:\"";
             c.portSetting = "9600,N,9,1,X";
         },
         "\"Port Setting\" '9600,N,9,1,X': a character cannot have 9 data bits"},
        {"LPD host as an option",
         [](auto& c) {
             // LPD values count only with an associated printer, so it is switched on first. The
             // queue name is valid, which leaves the host as the reason.
             c.associatedPrinter = true;
             c.lpdHostAddress = "--help";
             c.lpdPrinterName = "q";
         },
         "\"LPD Host Address\" '--help' starts with '-'"},
        {"LPD queue on another host",
         [](auto& c) {
             c.associatedPrinter = true;
             c.lpdHostAddress = "printsrv";
             c.lpdPrinterName = "q@elsewhere";
         },
         "\"LPD Printer Name\" 'q@elsewhere' cannot be given as a queue name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so one case's damage does not reach the next.
        auto connection = Connection("20,\"3278-2-E\"", "00,\"U.S. English\"");
        c.damage(connection);
        const auto built = BuildSessionCommand(connection, Terminal());
        ASSERT_TRUE(std::holds_alternative<StartRefusal>(built))
            << LineOf(std::get<SessionCommand>(built));
        // 'Main' is the name that Connection gives, and the values in the messages appear with
        // unprintable bytes escaped: a line break in the host is shown as \x0A.
        EXPECT_EQ(std::get<StartRefusal>(built).message, "cannot start 'Main': " + c.message);
    }
}

// The parts are rate, parity, data bits, stop bits and flow control. Parts left out take defaults,
// so "57600" reads as 57600,N,8,1,X. A lower-case e is not taken as even parity and gives N, and a
// sixth part is ignored.
TEST(StartSessionCommandTest, ReadsThePortSettingAsTheComPortDialogDoes) {
    struct SerialCase {
        const char* text;
        int baud;
        char parity;
        int dataBits;
        // True for 1.5 as well as for 2, as the case with 5 data bits shows.
        bool twoStopBits;
        char flow;
    };
    const std::vector<SerialCase> cases = {
        {"", 9600, 'N', 8, false, 'X'},
        {"19200,E,7,2,H", 19200, 'E', 7, true, 'H'},
        {"110,N,8,1,N", 110, 'N', 8, false, 'N'},
        {"1200,e,8,1,X", 1200, 'N', 8, false, 'X'},
        {"57600", 57600, 'N', 8, false, 'X'},
        {"x9600,N,8,1,X", 9600, 'N', 8, false, 'X'},
        {"300,M,5,1.5,N", 300, 'M', 5, true, 'N'},
        {"115200,S,6,2,X,extra", 115200, 'S', 6, true, 'X'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParsePortSetting(c.text);
        ASSERT_TRUE(std::holds_alternative<SerialSettings>(parsed))
            << std::get<std::string>(parsed);
        const auto& s = std::get<SerialSettings>(parsed);
        EXPECT_EQ(s.baudRate, c.baud);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.dataBits, c.dataBits);
        EXPECT_EQ(s.twoStopBits, c.twoStopBits);
        EXPECT_EQ(s.flowControl, c.flow);
    }
    // An empty text means the defaults, but an empty rate with other parts after it is an error,
    // returned as a string in place of settings.
    EXPECT_TRUE(std::holds_alternative<std::string>(ParsePortSetting(",N,8,1,X")));
}

TEST(StartSessionCommandTest, SetsTheSerialLineFromThePortSetting) {
    struct LineCase {
        const char* text;
        speed_t speed;
        tcflag_t size;
        // Mark and space parity both need CMSPAR; PARODD tells them apart. So M expects the three
        // flags together, and S expects PARENB and CMSPAR without PARODD.
        tcflag_t parity; // of PARENB, PARODD and CMSPAR
        bool twoStopBits;
        bool hardwareFlow;
        bool xonXoff;
    };
    const std::vector<LineCase> cases = {
        {"9600,N,8,1,X", B9600, CS8, 0, false, false, true},
        {"19200,E,7,2,H", B19200, CS7, PARENB, true, true, false},
        {"110,O,5,1.5,N", B110, CS5, PARENB | PARODD, true, false, false},
        {"115200,M,6,1,N", B115200, CS6, PARENB | PARODD | CMSPAR, false, false, false},
        {"300,S,8,1,X", B300, CS8, PARENB | CMSPAR, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        termios line{};
        // The line starts with flags that several cases must not end with. For "9600,N,8,1,X" the
        // three set here have to be cleared, which a function that merely adds flags would fail.
        line.c_cflag = CRTSCTS | CSTOPB | PARENB;
        line.c_iflag = IXON | IXOFF | ICRNL;
        line.c_oflag = OPOST | ONLCR;
        SetLineAttributes(line, std::get<SerialSettings>(ParsePortSetting(c.text)));
        EXPECT_EQ(cfgetospeed(&line), c.speed);
        // Input and output speed are separate settings in termios, so both are checked.
        EXPECT_EQ(cfgetispeed(&line), c.speed);
        EXPECT_EQ(line.c_cflag & CSIZE, c.size);
        EXPECT_EQ(line.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
        EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ((line.c_cflag & CRTSCTS) != 0, c.hardwareFlow);
        // XON/XOFF needs both directions, so one flag without the other fails in either case.
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF), c.xonXoff ? IXON | IXOFF : 0u);
        // The printer's bytes go out as they are.
        EXPECT_EQ(line.c_oflag & OPOST, 0u);
        // ICRNL would turn a carriage return received from the line into a line feed.
        EXPECT_EQ(line.c_iflag & ICRNL, 0u);
        // CLOCAL was not set above, so SetLineAttributes has to add it. It makes the line ignore
        // the modem control signals, so a device that raises no carrier can still be used.
        EXPECT_NE(line.c_cflag & CLOCAL, 0u);
    }
}

TEST(StartSessionCommandTest, QuotesWordsThatAShellWouldRead) {
    // A quote inside a word closes the quoting, adds an escaped quote and opens it again. An empty
    // word must appear as '' or the shell would drop it. -x=1 stays bare, as no shell takes it for
    // an assignment.
    EXPECT_EQ(
        ShellCommandLine({{"A", "x y"}, {"B", ""}}, {"prog", "it's", "$HOME", "a;b", "-x=1", ""}),
        "A='x y' B='' prog 'it'\\''s' '$HOME' 'a;b' -x=1 ''");
    // In first place X=1 would be read as an assignment and not as the program, so it is quoted.
    // Y=2 comes after the program word and is a plain argument.
    EXPECT_EQ(ShellCommandLine({}, {"X=1", "Y=2"}), "'X=1' Y=2");
}

} // namespace
} // namespace qorvel::host::start
