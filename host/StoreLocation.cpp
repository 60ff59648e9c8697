#include "host/StoreLocation.h"

#include "host/RegistryStore.h"

#include <charconv>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace qorvel::host {

namespace {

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
    if (geteuid() == 0) {
        return std::string("/var/lib/qorvel/registry.sqlite");
    }
    std::string data;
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

int StoreBusyTimeoutMs() {
    if (auto text = Environment("QORVEL_BUSY_TIMEOUT_MS")) {
        int value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error == std::errc() && end == text->data() + text->size() && value >= 0) {
            return value;
        }
    }
    return RegistryStore::kDefaultBusyTimeoutMs;
}

} // namespace qorvel::host
