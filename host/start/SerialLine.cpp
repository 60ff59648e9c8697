/*
 * Turns a port setting, a text of fields separated by commas, into serial line attributes and puts
 * them on an open device. ParsePortSetting checks the text and gives either settings or a reason;
 * SetLineAttributes changes only a termios structure, and ApplySerialSettings reads and writes the
 * device around it. The later steps rely on the ranges that the parser has checked.
 */
#include "host/start/SerialLine.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <termios.h>
#include <vector>

namespace qorvel::host::start {

namespace {

// Pairs a rate with its termios constant, which need not have the same numeric value.
struct Speed {
    int baud;
    speed_t code;
};

// The rates of the dialog's list that the terminal interface has a code for.
constexpr std::array kSpeeds = {
    Speed{110, B110},     Speed{300, B300},     Speed{600, B600},       Speed{1200, B1200},
    Speed{2400, B2400},   Speed{4800, B4800},   Speed{9600, B9600},     Speed{19200, B19200},
    Speed{38400, B38400}, Speed{57600, B57600}, Speed{115200, B115200},
};

// At most five fields; anything after the fifth comma is dropped. An empty field between commas is
// kept, but a comma at the end adds none: "9600," gives one field.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 5 && start < text.size()) {
        const auto comma = text.find(',', start);
        if (comma == std::string::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// Decimal with an optional sign; an empty text gives 0 and left-over
// characters the default, as the dialog reads numbers.
long NumberOr(const std::string& text, long fallback) {
    if (text.empty()) {
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // end stops at the first character that is not part of the number, so both 96x and x give the
    // fallback, as does a number too large for long.
    return *end != '\0' || errno == ERANGE ? fallback : number;
}

} // namespace

// "9600,E,7,2" gives 9600 baud, even parity, 7 data bits and two stop bits. A missing field keeps
// its default, and so does an unknown parity, stop bit or flow control text. An empty rate, as in
// ",N", reads as 0 and is refused.
std::variant<SerialSettings, std::string> ParsePortSetting(const std::string& text) {
    SerialSettings s;
    const auto fields = Fields(text);
    const auto field = [&fields](std::size_t i) -> const std::string* {
        return i < fields.size() ? &fields[i] : nullptr;
    };
    long baud = 9600;
    long dataBits = 8;
    if (const auto* f = field(0)) {
        baud = NumberOr(*f, 9600);
    }
    if (const auto* f = field(1);
        f && f->size() == 1 && std::string("NOEMS").find(*f) != std::string::npos) {
        s.parity = (*f)[0];
    }
    if (const auto* f = field(2)) {
        dataBits = NumberOr(*f, 8);
    }
    if (const auto* f = field(3)) {
        if (*f == "1") {
            s.twoStopBits = false;
        } else if (*f == "1.5" || *f == "2") {
            // termios knows only one or two stop bits, so 1.5 is set as two.
            s.twoStopBits = true;
        }
    }
    if (const auto* f = field(4);
        f && f->size() == 1 && std::string("NXH").find(*f) != std::string::npos) {
        s.flowControl = (*f)[0];
    }
    bool known = false;
    for (const auto& speed : kSpeeds) {
        known = known || speed.baud == baud;
    }
    if (!known) {
        return "a serial line here has no rate of " + std::to_string(baud) + " baud";
    }
    // Both numbers are checked while still long, so the casts below cannot cut off a large value.
    if (dataBits < 5 || dataBits > 8) {
        return "a character cannot have " + std::to_string(dataBits) + " data bits";
    }
    s.baudRate = static_cast<int>(baud);
    s.dataBits = static_cast<int>(dataBits);
    return s;
}

void SetLineAttributes(termios& line, const SerialSettings& settings) {
    // Raw mode passes control bytes through unchanged. It also sets 8 data bits and no parity, so
    // it has to come before the steps that choose those.
    cfmakeraw(&line);
    speed_t code = B9600;
    for (const auto& speed : kSpeeds) {
        if (speed.baud == settings.baudRate) {
            code = speed.code;
        }
    }
    cfsetispeed(&line, code);
    cfsetospeed(&line, code);
    // Clears whatever the device had before, since the lines below only add bits.
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    constexpr std::array<tcflag_t, 4> kSizes = {CS5, CS6, CS7, CS8};
    // 7 data bits pick index 2, CS7; a value outside 5 to 8 would read past the table. CLOCAL
    // ignores the modem control lines and CREAD enables the receiver.
    line.c_cflag |= kSizes[static_cast<std::size_t>(settings.dataBits - 5)] | CLOCAL | CREAD;
    switch (settings.parity) {
    case 'O':
        line.c_cflag |= PARENB | PARODD;
        break;
    case 'E':
        line.c_cflag |= PARENB;
        break;
    case 'M':
        // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
        line.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 'S':
        line.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (settings.twoStopBits) {
        line.c_cflag |= CSTOPB;
    }
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (settings.flowControl == 'X') {
        line.c_iflag |= IXON | IXOFF;
    } else if (settings.flowControl == 'H') {
        line.c_cflag |= CRTSCTS;
    }
}

bool ApplySerialSettings(int fd, const SerialSettings& settings) {
    termios line{};
    // The current attributes are the starting point, so what SetLineAttributes does not touch is
    // kept. This fails on a device that is not a terminal, and errno stays set for the caller.
    if (tcgetattr(fd, &line) != 0) {
        return false;
    }
    SetLineAttributes(line, settings);
    return tcsetattr(fd, TCSANOW, &line) == 0;
}

} // namespace qorvel::host::start
