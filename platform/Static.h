#pragma once

// Static text, static picture (SS_BITMAP: the bitmap named "#ID" by its
// text) and empty frames: the "Static" window class. Statics are no tab stops;
// "&" marks the mnemonic of a label ("&&" is a plain "&").

#include "platform/Wnd.h"

class CStatic : public CWnd {};
