// qorvel with a stand-in for the wizard's entry point: for /d"NAME" it deletes the
// connection, otherwise it saves the connection named in the quotes the way the
// wizard's Finish does, through the host table only: the registration, then the
// settings with a local port allocated from the other connections.
//
// QORVEL_FAKE_COPIES=N saves NAME.0 ... NAME.N-1 in the same call.
// QORVEL_FAKE_READY_FILE / QORVEL_FAKE_GO_FILE: after the first registration is
// written, create the first file and wait until the second exists.
#include "host/Program.h"
#include "host/Utf.h"
#include "host/fake/FakeSave.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using qorvel::host::fake::FakeText;

// Saves or deletes connections by calling the functions of a registry host table, as the entry
// point that main hands to RunProgram. FakeWizard reads the command line, wraps the table in a
// Client and calls SaveConnection once for each name to be saved. A save writes the whole
// registration first, may then pause in WaitForGo, and writes the settings last, so a test can
// look at or stop the process between the two halves.
const std::string kSettings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";
const std::string kRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";

// Keeps only a reference to the table, so the table must outlive the client. Paths are UTF-8 with
// backslashes, and values go through the table as UTF-16LE bytes.
class Client {
public:
    explicit Client(const RegistryHostTable& table) : m_table(table) {}

    // Creates the key before each value, so callers can write to a nested key without preparing
    // it. Text that is not valid UTF-8 is stored as empty text.
    void SetString(const std::string& key, const std::string& name, const std::string& text) {
        m_table.pfnCreateKey(key.c_str());
        const auto data =
            qorvel::host::Utf16LeBytes(qorvel::host::Utf8ToUtf16(text).value_or(u""), true);
        const std::string item = key + "\\" + name;
        m_table.pfnSetValue(item.c_str(), 1, data.data(), static_cast<uint32_t>(data.size()));
    }

    // Asks for the size first and then for the data. A missing value and an empty one both give an
    // empty string.
    std::string GetString(const std::string& key, const std::string& name) {
        const std::string item = key + "\\" + name;
        uint32_t type = 0;
        uint32_t size = 0;
        if (!m_table.pfnQueryValue(item.c_str(), &type, nullptr, &size) || size == 0) {
            return {};
        }
        std::vector<uint8_t> data(size);
        m_table.pfnQueryValue(item.c_str(), &type, data.data(), &size);
        auto text = qorvel::host::Utf16FromLeBytes(data.data(), data.size());
        // Cuts at the first null, so a stored terminator does not become part of the returned
        // text.
        text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
        return qorvel::host::Utf16ToUtf8(text).value_or("");
    }

    // The names arrive in one buffer, each ended by a null, with an empty name after the last. A
    // failed call or a size of 0 gives no names.
    std::vector<std::string> SubKeys(const std::string& key) {
        uint32_t size = 0;
        if (!m_table.pfnEnumKeys(key.c_str(), nullptr, &size) || size == 0) {
            return {};
        }
        std::vector<uint8_t> buffer(size);
        m_table.pfnEnumKeys(key.c_str(), buffer.data(), &size);
        const auto units = qorvel::host::Utf16FromLeBytes(buffer.data(), buffer.size());
        std::vector<std::string> names;
        // For "A\0B\0\0" start goes 0, 2, 4: the units at 0 and 2 give A and B, and the null at 4
        // ends the loop.
        for (std::size_t start = 0; start < units.size() && units[start] != u'\0';) {
            const std::size_t end = units.find(u'\0', start);
            names.push_back(
                qorvel::host::Utf16ToUtf8(units.substr(start, end - start)).value_or(""));
            start = end + 1;
        }
        return names;
    }

    void DeleteKey(const std::string& key) { m_table.pfnDeleteKey(key.c_str()); }

private:
    const RegistryHostTable& m_table;
};

// Pauses only when both variables are set. The wait has no time limit, so the test must create the
// second file.
void WaitForGo() {
    const char* ready = std::getenv("QORVEL_FAKE_READY_FILE");
    const char* go = std::getenv("QORVEL_FAKE_GO_FILE");
    if (!ready || !go) {
        return;
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // wait begins.
    std::ofstream(ready).put('1');
    while (access(go, F_OK) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Returns the first port from 35600 up that no other connection holds. The connection's own key is
// skipped, so saving it again can give it the same port. A connection without a stored port counts
// as 0, which never collides.
int AllocateLocalPort(Client& client, const std::string& name) {
    std::vector<int> ports;
    for (const auto& other : client.SubKeys(kSettings)) {
        if (other != name) {
            ports.push_back(
                std::atoi(client.GetString(kSettings + "\\" + other, "Local Port").c_str()));
        }
    }
    int port = 35600;
    // The ports are unsorted, so each step up needs another pass. With 35601 and 35600 in use, the
    // first pass moves to 35601, the second to 35602, and the third finds no clash.
    for (bool again = true; again;) {
        again = false;
        for (const int used : ports) {
            if (used == port) {
                ++port;
                again = true;
            }
        }
    }
    return port;
}

// Names the values by two-digit row number, "00", "01" and so on, and stores the connection and
// row name as the text, such as "Main|00".
void SaveRows(Client& client, const std::string& name, const std::string& key, int rows) {
    for (int i = 0; i < rows; ++i) {
        char row[16];
        std::snprintf(row, sizeof row, "%.2d", i);
        client.SetString(key, row, FakeText(name, row));
    }
}

// Writes 8 registration values and 49 settings values (6 + 1 + 12 + 12 + 3 + 10 + 1 + 1 + 3). A
// value added or removed here must also change the counts in FakeSave.h.
void SaveConnection(Client& client, const std::string& name, bool first) {
    const std::string registration = kRegistration + "\\" + name;
    for (const char* value :
         {"StartExe", "StartCmdLineArgs", "PropertiesExe", "PropertiesCmdLineArgs", "DeleteExe",
          "DeleteCmdLineArgs", "Description", "Icon"}) {
        client.SetString(registration, value, FakeText(name, value));
    }
    if (first) {
        WaitForGo();
    }
    const std::string key = kSettings + "\\" + name;
    // Clears both subkeys before they are written again, so no rows of an earlier save remain. The
    // other values are simply overwritten.
    client.DeleteKey(key + "\\Display Setting");
    client.DeleteKey(key + "\\Printer Setting");
    for (const char* value :
         {"Host Address", "Port Number", "Device ID", "Device Name", "Language", "Full Screen"}) {
        client.SetString(key, value, FakeText(name, value));
    }
    client.SetString(key, "Local Port", std::to_string(AllocateLocalPort(client, name)));
    SaveRows(client, name, key + "\\Printer Setting\\Convert Codes", 12);
    SaveRows(client, name, key + "\\Display Setting\\Convert Codes", 12);
    for (const char* value : {"Attach Printer", "Printer Port", "Port Setting"}) {
        client.SetString(key + "\\Printer Setting", value, FakeText(name, value));
    }
    SaveRows(client, name, key + "\\Printer Setting\\Commands", 10);
    client.SetString(key + "\\Printer Setting", "PRNCodePageID", FakeText(name, "PRNCodePageID"));
    client.SetString(key + "\\Keyboard Setting", "Type", FakeText(name, "Type"));
    for (const char* value : {"LPD Host Address", "LPD Printer Name", "Form Feed"}) {
        client.SetString(key + "\\Display Setting", value, FakeText(name, value));
    }
}

// Returns 1 without touching the table when the line has no slash or no quote, otherwise 0.
int32_t FakeWizard(const char* commandLine, const RegistryHostTable* table) {
    const std::string line = commandLine;
    const auto slash = line.find('/');
    const auto open = line.find('"');
    if (slash == std::string::npos || open == std::string::npos) {
        return 1;
    }
    const auto close = line.find('"', open + 1);
    // For /d"Main" the quotes are at 2 and 7, so four characters from 3 on are taken. Without a
    // closing quote the name runs to the end of the line.
    const std::string name =
        line.substr(open + 1, close == std::string::npos ? close : close - open - 1);
    Client client(*table);
    // Only the character right after the first slash decides between deleting and saving.
    if (line[slash + 1] == 'd') {
        client.DeleteKey(kSettings + "\\" + name);
        client.DeleteKey(kRegistration + "\\" + name);
        return 0;
    }
    // With copies, only the numbered names are saved, not the plain one. Only copy 0 can pause,
    // and each copy sees the ports of those before it.
    const char* copies = std::getenv("QORVEL_FAKE_COPIES");
    if (!copies) {
        SaveConnection(client, name, true);
        return 0;
    }
    const int count = std::atoi(copies);
    for (int i = 0; i < count; ++i) {
        SaveConnection(client, name + "." + std::to_string(i), i == 0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qorvel::host::RunProgram(args, &FakeWizard, std::cout, std::cerr);
}
