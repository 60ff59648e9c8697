#pragma once

// The graphical back end lives in a module of its own (libqorvel-gui.so),
// loaded only when it is chosen, so that a run in a terminal or from a script
// never loads the toolkit, its fonts and its picture decoders. The module
// exports one function of this name and type.

#include <string>

#include "platform/backends/Backend.h"

inline constexpr const char* kGuiModuleEntry = "QorvelOpenGuiBackend";

// Opens the graphical back end; null with a message in error when no display
// can be opened. The caller owns the back end.
using GuiModuleEntry = Backend* (*)(std::string* error);

// Loads the module (once; it stays loaded to the end of the process) and opens
// the back end through it. Null with a message in error, naming the file and
// what it needs, when the module cannot be loaded or no display opened.
std::unique_ptr<Backend> OpenGuiModule(std::string& error);
