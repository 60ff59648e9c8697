/*
 * Reads one connection's values out of the registry layout and splits stored choice texts into
 * their parts. ReadStoredConnection checks the name, finds the settings key and then takes each
 * value through a ValueSource, which turns a missing value into an empty text or a cleared flag.
 * The texts are passed on as they stand, without checking ports or device IDs. ParseStoredChoice
 * works on a text alone and needs no reader.
 */
#include "host/start/StoredConnection.h"

#include "host/ConnectionKeys.h"
#include "host/ValueText.h"

#include <cctype>
#include <cstdlib>

namespace qorvel::host::start {

namespace {

// Holds the reader by reference, so it must not outlive it; the key is its own.
class ValueSource {
public:
    ValueSource(RegistryReader& reader, RegistryPath key)
        : m_reader(reader), m_key(std::move(key)) {}

    // Without a subkey the value comes from the connection's own key. Callers cannot tell a
    // missing value from a stored empty text.
    std::string Text(std::string_view name, const char* subkey = nullptr) const {
        const auto value = m_reader.FindValue(subkey ? m_key.Child(subkey) : m_key, name);
        return value ? ValueText(*value) : std::string();
    }
    // A flag is set when its text is a decimal number other than 0.
    bool Flag(std::string_view name, const char* subkey) const {
        const std::string text = Text(name, subkey);
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        // The whole text must be the number: "1" sets the flag, while "0", "1x" and an empty text
        // leave it clear.
        return !text.empty() && *end == '\0' && number != 0;
    }

private:
    RegistryReader& m_reader;
    RegistryPath m_key;
};

constexpr const char* kPrinter = "Printer Setting";
constexpr const char* kDisplay = "Display Setting";

} // namespace

std::optional<StoredConnection> ReadStoredConnection(RegistryReader& reader,
                                                     const std::string& name) {
    // The name becomes one component of the key path, so it is tested before Child uses it.
    if (!RegistryPath::IsValidName(name)) {
        return std::nullopt;
    }
    const RegistryPath key = SettingsKey().Child(name);
    auto stored = reader.FindKey(key);
    if (!stored) {
        return std::nullopt;
    }
    const ValueSource values(reader, key);
    StoredConnection c;
    c.name = *stored;
    c.hostAddress = values.Text("Host Address");
    c.portNumber = values.Text("Port Number");
    c.deviceId = values.Text("Device ID");
    c.deviceName = values.Text("Device Name");
    c.language = values.Text("Language");
    c.printerPort = values.Text("Printer Port", kPrinter);
    c.portSetting = values.Text("Port Setting", kPrinter);
    c.messageQueue = values.Text("Message Queue", kPrinter);
    c.library = values.Text("Library", kPrinter);
    c.font = values.Text("Font", kPrinter);
    c.hostPrintTransform = values.Flag("Host Print Transform", kPrinter);
    c.printerModel = values.Text("Printer Model", kPrinter);
    c.lpdHostAddress = values.Text("LPD Host Address", kDisplay);
    c.lpdPrinterName = values.Text("LPD Printer Name", kDisplay);
    c.associatedPrinter = values.Flag("Associated Printer", kDisplay);
    return c;
}

StoredChoice ParseStoredChoice(const std::string& text) {
    StoredChoice choice;
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        choice.name = text;
        return choice;
    }
    // The ID is the hexadecimal number the text starts with, as far as it goes.
    unsigned long id = 0;
    // The size test comes before each digit is added, so the ID cannot grow beyond 0xFFFFF however
    // long the digits run. "07" gives 7, "1C" gives 0x1C.
    for (std::size_t i = 0;
         i < comma && std::isxdigit(static_cast<unsigned char>(text[i])) && id <= 0xFFFF; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        id = id * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    choice.id = static_cast<unsigned>(id);
    std::string rest = text.substr(comma + 1);
    if (!rest.empty() && rest.front() == '"') {
        rest.erase(0, 1);
        // The last quote closes the name, so quotes inside it survive. Without a closing quote the
        // rest is kept whole.
        if (const auto close = rest.rfind('"'); close != std::string::npos) {
            rest.resize(close);
        }
    }
    choice.name = std::move(rest);
    return choice;
}

} // namespace qorvel::host::start
