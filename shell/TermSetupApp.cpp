/*
 * Defines the application object, built during the library's static initialization.
 */
#include "shell/TermSetupApp.h"

namespace {

CTermSetupApp theApp;

} // namespace
