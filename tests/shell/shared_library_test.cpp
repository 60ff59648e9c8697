// The built libqorvel.so: one export, and a delete through it end to end.

#include "support/MemoryRegistryHost.h"

#include <qorvel/qorvel.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

const std::string kLibrary = QORVEL_BINARY_DIR "/libqorvel.so";

// The output of a shell command, and its exit status.
std::pair<std::string, int> RunShell(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {"popen failed", -1};
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    return {output, pclose(pipe)};
}

TEST(SharedLibrary, PublicHeaderIsPlainC) {
    const auto [output, status] = RunShell(
        "cc -std=c99 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -x c '" QORVEL_SOURCE_DIR
        "/include/qorvel/qorvel.h'");
    EXPECT_EQ(status, 0) << output;
}

TEST(SharedLibrary, ExportsQorvelWizardOnly) {
    const auto [output, status] = RunShell("nm -D --defined-only '" + kLibrary + "'");
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::string address;
    std::string type;
    std::string name;
    std::vector<std::string> names;
    while (lines >> address >> type >> name) {
        names.push_back(name);
    }
    EXPECT_EQ(names, std::vector<std::string>{"QorvelWizard"}) << output;
}

TEST(SharedLibrary, DeletesThroughTheExportedEntryPoint) {
    void* library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = int32_t (*)(const char*, const RegistryHostTable*);
    const auto wizard = reinterpret_cast<Entry>(dlsym(library, "QorvelWizard"));
    ASSERT_NE(wizard, nullptr);

    MemoryRegistryHost host;
    host.Install();
    const std::string settings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";
    const std::string registration =
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";
    host.SetText(settings + "\\Main\\Host Address", "h");
    host.SetText(registration + "\\Main\\Icon", "0");
    host.SetText(settings + "\\Other\\Host Address", "h");
    const RegistryHostTable table = MemoryRegistryHost::Table();
    EXPECT_EQ(wizard("/d\"Main\"", &table), 0);
    MemoryRegistryHost::Uninstall();
    dlclose(library);

    EXPECT_FALSE(host.HasKey(settings + "\\Main"));
    EXPECT_FALSE(host.HasKey(registration + "\\Main"));
    EXPECT_TRUE(host.HasKey(settings + "\\Other"));
}

} // namespace
