/*
 * Turns a stored connection and a picture of the local machine into either a command ready to run
 * or a refusal that names the offending setting. Build checks the settings, keeps model, port and
 * code page in members, and then hands over to one routine per session family, which appends to
 * the shared m_command. Printer output is settled in PrintDestination, which passes the
 * destination on through environment variables instead of arguments. Calls to Add fix the order of
 * the command line, and each routine adds the host last. Nothing is started here; programs are
 * only recorded as needs for the caller to find.
 */
#include "host/start/SessionCommand.h"

#include "host/start/SerialLine.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <optional>

namespace qorvel::host::start {

namespace {

// The port on which telnet runs over TLS.
constexpr int kTlsPort = 992;

// inet_pton returns 1 only when the whole text is an address, so "::1" counts while "[::1]" does
// not.
bool IsIpv6Literal(const std::string& text) {
    in6_addr address{};
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// Why a stored host cannot be handed to a client, or nullopt.
std::optional<std::string> HostProblem(const std::string& host) {
    if (host.empty()) {
        return "is empty";
    }
    // A client would take a leading '-' for an option instead of a host.
    if (host.front() == '-') {
        return "starts with '-'";
    }
    // This has to come before the character check, which would refuse the colons of an IPv6
    // address.
    if (IsIpv6Literal(host)) {
        return std::nullopt;
    }
    // Since ':' and '@' are not accepted, a host such as "mvs:23" is refused and cannot bring its
    // own port or LU into the strings built from it.
    for (const char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') {
            return "is no host name or address";
        }
    }
    return std::nullopt;
}

// An LU or device name: the clients read '@', ':' and brackets as parts of the
// host, so a name holding them (or starting with '-', or holding blanks) would
// change where the session goes.
std::optional<std::string> DeviceNameProblem(const std::string& name) {
    // An empty name passes, because it means that no particular device is asked for.
    if (!name.empty() && name.front() == '-') {
        return "starts with '-'";
    }
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the <= 0x20
        // test; as unsigned values they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '@' || c == ':' || c == '[' || c == ']') {
            return "cannot be given as a device name";
        }
    }
    return std::nullopt;
}

// A port text as the Host Settings page accepts it: an optional '+' and decimal
// digits; nullopt outside 1 to 65535.
std::optional<int> PortOf(const std::string& text) {
    std::size_t i = text.starts_with('+') ? 1 : 0;
    // Catches both the empty text and a lone "+", which would otherwise go through the loop
    // without a digit.
    if (i == text.size()) {
        return std::nullopt;
    }
    long port = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return std::nullopt;
        }
        port = port * 10 + (text[i] - '0');
        // Testing after each digit keeps the sum small: the largest value reached is 655359, so a
        // text of any length is refused before it can overflow. Leading zeros do no harm, "0023"
        // being 23.
        if (port > 65535) {
            return std::nullopt;
        }
    }
    if (port < 1) {
        return std::nullopt;
    }
    return static_cast<int>(port);
}

// The host's code of a host printer model, which its name ends with in
// parentheses: "HP LaserJet Series II (*HPII)" is *HPII.
std::string HostPrinterCode(const std::string& stored) {
    const std::string name = ParseStoredChoice(stored).name;
    const auto open = name.rfind("(*");
    // A name without such an ending is returned whole, as if it were the code itself.
    if (open == std::string::npos || !name.ends_with(')')) {
        return name;
    }
    // Drops both parentheses and keeps the '*'. In the example "(*" is at 22 and the name has 29
    // characters, so 5 characters from 23 on give "*HPII".
    return name.substr(open + 1, name.size() - open - 2);
}

// Brackets keep the colons of an IPv6 address apart from the one before the port: "::1" and 23
// give "[::1]:23", "mvs" and 23 give "mvs:23". HostProblem lets a colon through only in an IPv6
// address, so finding one is test enough.
std::string HostPort(const std::string& host, int port) {
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
           std::to_string(port);
}

// Good for one Build call, which moves the finished command out. It holds references to the
// connection and the surroundings, so both must outlive it.
class Builder {
public:
    Builder(const StoredConnection& connection, const StartSurroundings& around)
        : m_c(connection), m_around(around) {}

    // The model is settled first because its family decides which later checks apply. The first
    // setting that fails ends the build with a refusal, while an unknown language only adds a
    // warning.
    std::variant<SessionCommand, StartRefusal> Build() {
        const StoredChoice model = ParseStoredChoice(m_c.deviceId);
        const auto known = ModelOfId(model.id);
        if (!known) {
            return Refuse("\"Device ID\" " + Shown(m_c.deviceId) + " names no " +
                          SessionDescription(model.id) + " model");
        }
        m_model = *known;
        if (const auto problem = HostProblem(m_c.hostAddress)) {
            return Refuse(m_c.hostAddress.empty()
                              ? std::string("it has no \"Host Address\"")
                              : "\"Host Address\" " + Shown(m_c.hostAddress) + " " + *problem);
        }
        const auto port = PortOf(m_c.portNumber);
        if (!port) {
            return Refuse(m_c.portNumber.empty() ? std::string("it has no \"Port Number\"")
                                                 : "\"Port Number\" " + Shown(m_c.portNumber) +
                                                       " is not a port from 1 to 65535");
        }
        m_port = *port;
        // BuildAscii uses neither a device name nor a code page, so bad values there do not stop
        // an ASCII session.
        if (m_model.family != SessionFamily::Ascii) {
            if (const auto problem = DeviceNameProblem(m_c.deviceName)) {
                return Refuse("\"Device Name\" " + Shown(m_c.deviceName) + " " + *problem);
            }
            m_codePage = HostCodePage(ParseStoredChoice(m_c.language).name);
            if (!m_codePage) {
                // m_codePage stays empty here, and the 3270 and 5250 routines then leave out the
                // code page argument.
                m_command.warnings.push_back(
                    m_c.language.empty()
                        ? std::string("it has no \"Language\"; the emulator's default host code "
                                      "page is used")
                        : "no host code page is known for the \"Language\" " + Shown(m_c.language) +
                              "; the emulator's default is used");
            }
        }
        // Stays empty unless a family routine refuses; BuildAscii has no way to refuse and returns
        // nothing.
        std::optional<StartRefusal> refusal;
        switch (m_model.family) {
        case SessionFamily::Tn3270:
            refusal = m_model.printer ? Build3270Printer() : Build3270Display();
            break;
        case SessionFamily::Tn5250:
            refusal = Build5250();
            break;
        case SessionFamily::Ascii:
            BuildAscii();
            break;
        }
        if (refusal) {
            return *refusal;
        }
        return std::move(m_command);
    }

private:
    StartRefusal Refuse(const std::string& why) const {
        return StartRefusal{"cannot start " + Shown(m_c.name) + ": " + why};
    }

    // TLS follows from the port number alone: 992 turns it on and any other port leaves it off.
    bool Tls() const { return m_port == kTlsPort; }

    // [L:][LU@]host:port, the host form of the 3270 clients.
    std::string Host3270() const {
        // Device "LU01" on host "mvs" with port 992 gives "L:LU01@mvs:992"; without a device on
        // port 23 it is "mvs:23". DeviceNameProblem has already refused '@' and ':' in the name,
        // so the parts stay distinct.
        return std::string(Tls() ? "L:" : "") +
               (m_c.deviceName.empty() ? "" : m_c.deviceName + "@") +
               HostPort(m_c.hostAddress, m_port);
    }

    void AddCodePage3270() {
        if (m_codePage) {
            // Pads to three digits: 37 becomes "cp037", 273 "cp273" and 1026 "cp1026". One zero is
            // enough because the table of code pages starts at 37.
            Add({"-codepage",
                 "cp" + std::string(*m_codePage < 100 ? "0" : "") + std::to_string(*m_codePage)});
        }
    }

    // Each word becomes one argument of its own, blanks included, since no shell splits the list
    // when the program is run.
    void Add(std::initializer_list<std::string> words) {
        m_command.arguments.insert(m_command.arguments.end(), words);
    }

    // Where a printer session's output goes: the LPD queue when asked for, else
    // the device of the stored "Printer Port".
    std::optional<StartRefusal> PrintDestination(bool lpd) {
        // Comes before the choice of destination because each of them needs the print command.
        // Callers dereference printCommand without a test of their own once this method has
        // returned nullopt.
        if (!m_around.printCommand) {
            return StartRefusal{"the path of this qorvel program holds characters that a shell "
                                "would read, so no printer client can be given it as its print "
                                "command"};
        }
        auto& env = m_command.environment;
        if (lpd) {
            // Only the associated 3270 printer asks for LPD, and then with both host and queue
            // filled in, so an empty host does not get this far.
            if (const auto problem = HostProblem(m_c.lpdHostAddress)) {
                return Refuse("\"LPD Host Address\" " + Shown(m_c.lpdHostAddress) + " " + *problem);
            }
            // rlpr reads queue@host as a queue on another host, and the daemon's
            // protocol ends a command at a line break.
            for (const char c : m_c.lpdPrinterName) {
                const auto u = static_cast<unsigned char>(c);
                if (c == '@' || u < 0x20 || u == 0x7F) {
                    return Refuse("\"LPD Printer Name\" " + Shown(m_c.lpdPrinterName) +
                                  " cannot be given as a queue name");
                }
            }
            // The destination must be the first variable added, as Build5250 shows the front entry
            // as the place it prints to.
            env.emplace_back(kPrintLpdHostVariable, m_c.lpdHostAddress);
            env.emplace_back(kPrintLpdQueueVariable, m_c.lpdPrinterName);
            m_command.helpers.push_back({"rlpr", "rlpr"});
            return std::nullopt;
        }
        const std::string port = ParseStoredChoice(m_c.printerPort).name;
        // No stored port counts as LPT1:. The names are compared exactly, colon included, so
        // "LPT1" or "LPT2:" ends in the refusal below.
        if (port.empty() || port == "LPT1:") {
            env.emplace_back(kPrintDeviceVariable, m_around.lineDevice);
        } else if (port == "COM1:") {
            // The parsed settings serve only as a check here; what goes into the environment is
            // the text, with the defaults spelled out when it is empty.
            const auto settings = ParsePortSetting(m_c.portSetting);
            if (const auto* why = std::get_if<std::string>(&settings)) {
                return Refuse("\"Port Setting\" " + Shown(m_c.portSetting) + ": " + *why);
            }
            env.emplace_back(kPrintDeviceVariable, m_around.serialDevice);
            env.emplace_back(kPrintPortSettingVariable,
                             m_c.portSetting.empty() ? "9600,N,8,1,X" : m_c.portSetting);
        } else {
            return Refuse("\"Printer Port\" " + Shown(m_c.printerPort) +
                          " is neither LPT1: nor COM1:");
        }
        return std::nullopt;
    }

    std::optional<StartRefusal> Build3270Display() {
        // A terminal wins over a graphical display: x3270 is chosen only when there is no terminal
        // but DISPLAY is set. With neither, c3270 is chosen and needsTerminal lets StartConnection
        // turn the session down.
        const bool graphical = !m_around.onTerminal && m_around.graphicalDisplay;
        m_command.emulator =
            graphical ? ProgramNeed{"x3270", "x3270"} : ProgramNeed{"c3270", "c3270"};
        m_command.needsTerminal = !graphical;
        Add({"-model", m_model.terminalType});
        AddCodePage3270();
        if (m_c.associatedPrinter) {
            // With either the LPD host or the queue missing, output goes to the stored printer
            // port instead.
            const bool lpd = !m_c.lpdHostAddress.empty() && !m_c.lpdPrinterName.empty();
            if (auto refusal = PrintDestination(lpd)) {
                return refusal;
            }
            // "." asks the emulator for a printer session associated with the LU
            // that the host gave the display, named or not.
            Add({"-printerlu", ".", "-xrm", "*printer.command: " + *m_around.printCommand});
            // Goes in front of an rlpr entry that PrintDestination may have added, so a missing
            // pr3287 is reported first.
            m_command.helpers.insert(m_command.helpers.begin(), {"pr3287", "pr3287"});
        }
        Add({Host3270()});
        return std::nullopt;
    }

    std::optional<StartRefusal> Build3270Printer() {
        m_command.emulator = {"pr3287", "pr3287"};
        // Must precede the use of printCommand below, which has a value only if this does not
        // refuse.
        if (auto refusal = PrintDestination(false)) {
            return refusal;
        }
        Add({"-command", *m_around.printCommand});
        AddCodePage3270();
        Add({Host3270()});
        return std::nullopt;
    }

    // Fills two descriptions in step: the arguments for the client, and clientSettings, which
    // StartConnection prints when no client is found. A setting added to one usually belongs in
    // the other too.
    std::optional<StartRefusal> Build5250() {
        auto& settings = m_command.clientSettings;
        const auto setting = [&](const char* what, const std::string& value) {
            settings.push_back(std::string(what) + ": " + value);
        };
        setting("host", m_c.hostAddress);
        setting("port", std::to_string(m_port));
        setting("TLS", Tls() ? "yes" : "no");
        setting("device name", m_c.deviceName.empty() ? "(any)" : m_c.deviceName);
        setting("terminal type", m_model.terminalType);
        setting("host code page",
                m_codePage ? std::to_string(*m_codePage) : std::string("(the client's default)"));
        m_command.emulator =
            m_model.printer ? ProgramNeed{"lp5250d", "tn5250"} : ProgramNeed{"tn5250", "tn5250"};
        if (!m_c.deviceName.empty()) {
            Add({"env.DEVNAME=" + m_c.deviceName});
        }
        Add({"env.TERM=" + std::string(m_model.terminalType)});
        if (m_codePage) {
            Add({"map=" + std::to_string(*m_codePage)});
        }
        if (m_model.printer) {
            if (auto refusal = PrintDestination(false)) {
                return refusal;
            }
            // Writes a value to both the arguments and the settings list, and skips an empty one
            // so that the host is not sent a blank variable.
            const auto add = [&](const char* variable, const char* what, const std::string& value) {
                if (!value.empty()) {
                    Add({std::string("env.") + variable + "=" + value});
                    setting(what, value);
                }
            };
            add("IBMMSGQNAME", "message queue", m_c.messageQueue);
            add("IBMMSGQLIB", "message queue library", m_c.library);
            add("IBMFONT", "font", m_c.font);
            // The printer model matters only to the transform, so it is left out when the
            // transform is off.
            if (m_c.hostPrintTransform) {
                Add({"env.IBMTRANSFORM=1"});
                setting("host print transform", "yes");
                add("IBMMFRTYPMDL", "printer model", HostPrinterCode(m_c.printerModel));
            }
            Add({"outputcommand=" + *m_around.printCommand});
            // The environment was empty until PrintDestination ran, so its front entry is the
            // device just chosen.
            setting("print to", m_command.environment.front().second);
        }
        Add({(Tls() ? "ssl:" : "") + HostPort(m_c.hostAddress, m_port)});
        return std::nullopt;
    }

    // Host and port are separate arguments for telnet, so an IPv6 address needs no brackets. TERM
    // is set to the model's type for the child, while the warning below looks at the TERM of the
    // user's own terminal and does not stop the session.
    void BuildAscii() {
        m_command.emulator = {"telnet", "inetutils-telnet"};
        m_command.environment.emplace_back("TERM", m_model.terminalType);
        if (m_model.eightBit) {
            Add({"-8"});
        }
        Add({m_c.hostAddress, std::to_string(m_port)});
        if (!TerminalCanShow(m_around.term, m_model)) {
            m_command.warnings.push_back(
                "this terminal (TERM=" + (m_around.term.empty() ? "unset" : m_around.term) +
                ") may not show " + m_model.name + " screens");
        }
    }

    const StoredConnection& m_c;
    const StartSurroundings& m_around;
    SessionModel m_model;
    // 0 only until Build has read the port; the family routines see 1 to 65535.
    int m_port = 0;
    // Empty for ASCII sessions and for languages without a known code page.
    std::optional<int> m_codePage;
    SessionCommand m_command;
};

} // namespace

// Makes control characters visible so that stored text cannot break up a message: a line break
// shows as \x0A. Quotes, backslashes and bytes from 0x80 up stay as they are, so the result is for
// reading and not for a shell; ShellQuote does that job.
std::string Shown(const std::string& text) {
    std::string shown = "'";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            // An escape takes four characters and the closing null, which fits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "'";
}

std::variant<SessionCommand, StartRefusal> BuildSessionCommand(const StoredConnection& connection,
                                                               const StartSurroundings& around) {
    return Builder(connection, around).Build();
}

} // namespace qorvel::host::start
