// The lines that DrawText shows for a text, on every device: broken at line
// feeds unless DT_SINGLELINE, carriage returns dropped, and "&" taken as the
// mark of the next character (the mnemonic) unless DT_NOPREFIX ("&&" is a "&").
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

struct DrawTextLines {
    std::vector<std::u32string> lines;
    std::vector<int> underlined; // per line, the index of the mnemonic character or -1
};

DrawTextLines SplitDrawText(const CString& text, UINT format);
