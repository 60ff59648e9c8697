// What the emulators Debian ships call the models, languages and terminals of a
// stored connection.
#pragma once

#include <optional>
#include <string>

namespace qorvel::host::start {

enum class SessionFamily { Tn5250, Tn3270, Ascii };

struct SessionModel {
    SessionFamily family = SessionFamily::Tn5250;
    bool printer = false;
    const char* name = "";         // the model as the wizard lists it, "3278-2-E"
    const char* terminalType = ""; // what the emulator is told: "IBM-3477-FC", "vt220"
    bool eightBit = false;         // ASCII: the terminal runs an 8-bit data path
};

// The model of a "Device ID" by its ID; nullopt for an ID no list of models holds.
std::optional<SessionModel> ModelOfId(unsigned id);

// The session family and display/printer that the ID's high digit tells, for an
// ID that names no known model.
const char* SessionDescription(unsigned id);

// The host code page number (37, 273, ...) of a language name from the list of
// languages; nullopt for any other name. Letter case does not count.
std::optional<int> HostCodePage(const std::string& language);

// Whether a terminal whose TERM is `term` can show the ASCII model's screens.
bool TerminalCanShow(const std::string& term, const SessionModel& model);

} // namespace qorvel::host::start
