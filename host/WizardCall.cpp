#include "host/WizardCall.h"

#include "host/ConnectionKeys.h"
#include "host/HostRegistry.h"
#include "host/PgConnectionString.h"
#include "host/RegFileWriter.h"
#include "host/StoreError.h"
#include "host/StoreLocation.h"
#include "host/StoreSnapshot.h"
#include "host/StoreWriter.h"
#include "host/WriteSet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace qorvel::host {

namespace {

// The connections the set writes (not only deletes), by folded name.
std::map<std::string, std::string> WrittenConnections(const WriteSet& writes) {
    std::map<std::string, std::string> names;
    const RegistryPath parents[] = {RegistrationKey(), SettingsKey()};
    for (const auto& [folded, key] : writes.Keys()) {
        for (const auto& parent : parents) {
            const std::string prefix = parent.FoldedText() + '\\';
            if (folded.size() > prefix.size() && folded.compare(0, prefix.size(), prefix) == 0 &&
                folded.find('\\', prefix.size()) == std::string::npos) {
                names.try_emplace(folded.substr(prefix.size()), key.name);
            }
        }
    }
    return names;
}

// Writes what the call would have saved into a new .reg file of the folder, so
// that the person's typing is not lost; the file's name, or the reason it failed.
std::string KeepUnsaved(WriteSet& writes, const std::string& folder, std::string& error) {
    const auto connections = WrittenConnections(writes);
    if (connections.empty()) {
        return {};
    }
    std::ostringstream text;
    RegFileWriter writer(text, RegFileWriter::Encoding::Utf16);
    for (const auto& [folded, name] : connections) {
        for (const auto& tree : ConnectionTrees(writes, name)) {
            writer.WriteTree(writes, tree);
        }
    }
    std::string path =
        (std::filesystem::path(folder.empty() ? "." : folder) / "qorvel-unsaved-XXXXXX.reg")
            .string();
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return {};
    }
    const std::string bytes = text.str();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = std::string("cannot write ") + path + ": " + std::strerror(errno);
            close(fd);
            unlink(path.c_str());
            return {};
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        unlink(path.c_str());
        return {};
    }
    return path;
}

// Where a call that could not be saved leaves its .reg file: beside a SQLite
// store; for a server, in the user's own data folder ($XDG_DATA_HOME/qorvel, or
// the folder of the user's own store).
std::string UnsavedFolder(const std::string& storeName) {
    if (!IsPostgresStoreName(storeName)) {
        return std::filesystem::path(storeName).parent_path().string();
    }
    // A user's own data folder (XDG_DATA_HOME is honoured for root too, whose
    // store is otherwise the system's).
    std::optional<std::string> own;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        own = std::string(data) + "/qorvel/unsaved";
    } else {
        own = UserStorePath();
    }
    if (!own || MakeStoreFolder(*own)) {
        return ".";
    }
    return std::filesystem::path(*own).parent_path().string();
}

} // namespace

WizardOutcome RunWizardCall(RegistryStore& store, const std::string& commandLine,
                            const WizardEntry& entry, const std::string& unsavedFolder) {
    WizardOutcome outcome;
    std::int64_t since = 0;
    try {
        since = store.ChangeCount();
    } catch (const StoreError& error) {
        outcome.status = WizardOutcome::Status::NotApplied;
        outcome.message = std::string("reading the store failed: ") + error.what();
        return outcome;
    }
    StoreSnapshot snapshot(store.Backend());
    WriteSet writes(snapshot);
    {
        HostRegistry registry(writes);
        try {
            outcome.result = entry(commandLine.c_str(), &HostRegistry::Table());
        } catch (...) {
            // The wizard stopped in the middle of whatever it was writing.
            outcome.status = WizardOutcome::Status::Failed;
            outcome.message = "the wizard stopped with an error";
            return outcome;
        }
        outcome.refusedWrites = registry.RefusedWrites();
        outcome.firstRefusedPath = registry.FirstRefusedPath();
        // A cancelled or failed call applies nothing, whatever it wrote meanwhile.
        if (outcome.result != 0) {
            return outcome;
        }
        if (registry.StoreFailure()) {
            outcome.status = WizardOutcome::Status::NotApplied;
            outcome.message =
                "reading the store failed during the call: " + *registry.StoreFailure();
            return outcome;
        }
    }
    const std::string folder = unsavedFolder.empty() ? UnsavedFolder(store.Path()) : unsavedFolder;
    try {
        const auto applied = store.Apply(writes, since, &snapshot);
        if (applied.conflict) {
            outcome.status = WizardOutcome::Status::Conflict;
            outcome.conflict = *applied.conflict;
            outcome.unsavedFile = KeepUnsaved(writes, folder, outcome.message);
        }
        outcome.portsMoved = applied.portsMoved;
    } catch (const StoreError& error) {
        // Busy beyond the timeout, a full disk, a server that went away: the
        // person's typing is kept all the same.
        outcome.status = WizardOutcome::Status::NotApplied;
        outcome.message = error.what();
        std::string keepError;
        outcome.unsavedFile = KeepUnsaved(writes, folder, keepError);
    }
    return outcome;
}

} // namespace qorvel::host
