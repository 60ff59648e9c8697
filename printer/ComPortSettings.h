#pragma once

// The serial line parameters of a printer port and their text form, the
// port-setting string: baud rate, parity, data bits, stop bits and flow
// control joined by commas, as in 9600,N,8,1,X.

#include "platform/WinTypes.h"

struct ComPortSettings {
    int nBaudRate = 9600;
    int nParity = 0;       // 0 None, 1 Odd, 2 Even, 3 Mark, 4 Space
    int nDataBits = 3;     // 0 to 3 for 5 to 8 data bits
    int nStopBits = 0;     // 0 for 1, 1 for 1.5, 2 for 2 stop bits
    int nHardwareFlow = 0; // 2 when hardware flow control is on
    int nXonXoff = 1;      // 1 when Xon/Xoff flow control is on

    bool operator==(const ComPortSettings&) const = default;
};

// Fields missing at the end, and fields whose text is not one of the written
// forms, keep the defaults (9600,N,8,1,X); text after the fifth field is ignored.
// The baud rate is decimal: characters after the number give 9600, an empty
// field gives 0. The data-bits field is taken as given (StringToInt - 5), so it
// may fall outside 0 to 3.
ComPortSettings ParsePortSetting(const CString& text);

// "%d,%s,%s,%s,%s". A parity, data-bits or stop-bits number outside its list
// writes the default (N, 8, 1), so the string always reads back; the flow field
// is N, H or X, or empty when neither flow flag has a known value.
CString FormatPortSetting(const ComPortSettings& settings);
