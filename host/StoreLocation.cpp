/*
 * Works out the path of the registry store from the environment and the effective user, makes the
 * folders above it, and reads the busy timeout. The path functions only build a string;
 * MakeStoreFolder takes such a path and touches the disk. Nothing is kept between calls, so each
 * one reads the environment afresh.
 */
#include "host/StoreLocation.h"

#include "host/RegistryStore.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qorvel::host {

namespace {

// A variable set to nothing counts as unset.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace

std::optional<std::string> DefaultStorePath() {
    if (auto path = Environment("QORVEL_REGISTRY")) {
        return path;
    }
    return UserStorePath();
}

std::optional<std::string> UserStorePath() {
    // For root, neither XDG_DATA_HOME nor HOME is looked at.
    if (geteuid() == 0) {
        return std::string("/var/lib/qorvel/registry.sqlite");
    }
    std::string data;
    // A relative path would change with the working directory, so it is passed over for the home
    // folder.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->front() == '/') {
        data = *xdg;
    } else {
        auto home = Environment("HOME");
        if (!home) {
            if (const passwd* entry = getpwuid(geteuid());
                entry && entry->pw_dir && *entry->pw_dir) {
                home = std::string(entry->pw_dir);
            }
        }
        if (!home) {
            return std::nullopt;
        }
        data = *home + "/.local/share";
    }
    return data + "/qorvel/registry.sqlite";
}

std::optional<std::string> MakeStoreFolder(const std::string& storePath) {
    // The folder of a store used before is there: one look settles it.
    const auto slash = storePath.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    // For "/a.sqlite" the slash is at 0, and substr would give an empty name instead of the root.
    const std::string storeFolder = slash == 0 ? "/" : storePath.substr(0, slash);
    if (struct stat status{}; stat(storeFolder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    const mode_t mode = geteuid() == 0 ? 0755 : 0700;
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    // Climbs to the nearest folder that exists: for /a/b/c/x.sqlite with only /a there, missing
    // becomes /a/b/c, /a/b. A relative path ends at an empty parent.
    for (auto folder = std::filesystem::path(storePath).parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::exists(folder, error)) {
            if (!std::filesystem::is_directory(folder, error)) {
                return "cannot create the folder " + folder.string() +
                       " for the registry store: a file of that name is in the way";
            }
            break;
        }
        missing.push_back(folder);
        // The root is its own parent, so the climb would never end without this.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    // Collected deepest first, so walked backwards: mkdir needs the parent to exist.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // The mode asked of mkdir loses the umask's bits; chmod sets it whole.
        if (mkdir(it->c_str(), mode) != 0) {
            if (errno == EEXIST) {
                continue; // made by another process meanwhile
            }
            return "cannot create the folder " + it->string() +
                   " for the registry store: " + std::strerror(errno);
        }
        if (chmod(it->c_str(), mode) != 0) {
            return "cannot set the mode of the folder " + it->string() +
                   " for the registry store: " + std::strerror(errno);
        }
    }
    return std::nullopt;
}

int StoreBusyTimeoutMs() {
    if (auto text = Environment("QORVEL_BUSY_TIMEOUT_MS")) {
        int value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The whole text must be a number that fits: "500ms", "-1" or an overflow gives the
        // default, while "0" is taken.
        if (error == std::errc() && end == text->data() + text->size() && value >= 0) {
            return value;
        }
    }
    return RegistryStore::kDefaultBusyTimeoutMs;
}

} // namespace qorvel::host
