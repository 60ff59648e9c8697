// A serial printer line set up from a stored "Port Setting".
#pragma once

#include <string>
#include <termios.h>
#include <variant>

namespace qorvel::host::start {

struct SerialSettings {
    int baudRate = 9600;
    char parity = 'N'; // N, O, E, M or S
    int dataBits = 8;  // 5 to 8
    bool twoStopBits = false;
    char flowControl = 'X'; // N, X or H
};

// Reads the port-setting string as the COM port dialog does (missing fields keep
// 9600,N,8,1,X; letters other than the listed ones keep the default), then refuses
// what a serial line here cannot do, with the reason.
std::variant<SerialSettings, std::string> ParsePortSetting(const std::string& text);

// The line settings of `settings` over `line`: raw bytes, the speed, framing
// and flow control.
void SetLineAttributes(termios& line, const SerialSettings& settings);

// Sets the line behind fd (raw bytes, the speed, framing and flow control);
// errno is set when it returns false.
bool ApplySerialSettings(int fd, const SerialSettings& settings);

} // namespace qorvel::host::start
