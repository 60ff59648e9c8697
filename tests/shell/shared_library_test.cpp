// The built libqorvel.so: one export, and a delete through it end to end; the
// installed library as a host program finds it through pkg-config.

#include "support/MemoryRegistryHost.h"
#include "support/TempDirectory.h"

#include <qorvel/qorvel.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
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

TEST(SharedLibrary, InstalledWithItsSonameAndAPkgConfigFileForAPlainCHost) {
    const qorvel::test::TempDirectory dir;
    const std::string prefix = dir / "usr";
    const auto [installed, installStatus] = RunShell(
        "'" QORVEL_CMAKE_COMMAND "' --install '" QORVEL_BINARY_DIR "' --prefix '" + prefix + "'");
    ASSERT_EQ(installStatus, 0) << installed;

    // A host written against the public header alone, built with what
    // pkg-config says, that calls into the wizard.
    std::ofstream(dir / "host.c")
        << "#include <qorvel/qorvel.h>\n"
           "#include <stdio.h>\n"
           "static int32_t Fail(void) { return 0; }\n"
           "int main(void) {\n"
           "    RegistryHostTable table = {\n"
           "        (int32_t (*)(const char *))Fail,\n"
           "        (int32_t (*)(const char *, void *, uint32_t *))Fail,\n"
           "        (int32_t (*)(const char *, void *, uint32_t *))Fail,\n"
           "        (int32_t (*)(const char *))Fail,\n"
           "        0,\n"
           "        (int32_t (*)(const char *, uint32_t, const void *, uint32_t))Fail,\n"
           "        (int32_t (*)(const char *, uint32_t *, void *, uint32_t *))Fail,\n"
           "    };\n"
           "    printf(\"%d\\n\", (int)QorvelWizard(\"/d\\\"Nothing\\\"\", &table));\n"
           "    return 0;\n"
           "}\n";
    const std::string pkgConfig = "PKG_CONFIG_PATH=$(dirname \"$(find '" + prefix +
                                  "' -name qorvel.pc)\") pkg-config --define-prefix";
    // The program's own run path names the library folder; libqorvel.so
    // must find libqorvel-platform.so from there by itself. Against a
    // sanitized library the host carries the same sanitizer runtime.
    const auto [built, buildStatus] =
        RunShell("cc -std=c99 -Wall -Werror " QORVEL_C_HOST_FLAGS " -o '" + (dir / "host") + "' '" +
                 (dir / "host.c") + "' $(" + pkgConfig +
                 " --cflags --libs qorvel) -Wl,--enable-new-dtags,-rpath,$(" + pkgConfig +
                 " --variable=libdir qorvel)");
    ASSERT_EQ(buildStatus, 0) << built;

    const auto [needed, neededStatus] = RunShell("readelf -d '" + (dir / "host") + "'");
    ASSERT_EQ(neededStatus, 0) << needed;
    EXPECT_NE(needed.find("[libqorvel.so.0]"), std::string::npos) << needed;

    // The installed wizard finds its platform library beside itself; deleting
    // a connection the host does not hold ends with result 0.
    const auto [ran, runStatus] = RunShell("'" + (dir / "host") + "'");
    EXPECT_EQ(runStatus, 0) << ran;
    EXPECT_EQ(ran, "0\n");
}

// The platform library carries the process's one C++ runtime: the program,
// the wizard library and the platform load no libstdc++.so, and the platform
// exports the runtime's pieces its users need, not the whole runtime.
TEST(SharedLibrary, TheProgramLoadsTheCxxRuntimeOnlyWithThePlatform) {
    if (!QORVEL_STATIC_RUNTIME) {
        GTEST_SKIP() << "built with the shared C++ runtime";
    }
    const auto [loaded, status] = RunShell("ldd '" QORVEL_BINARY_DIR "/host/qorvel'");
    ASSERT_EQ(status, 0) << loaded;
    EXPECT_NE(loaded.find("libqorvel-platform.so.0"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("libstdc++"), std::string::npos) << loaded;

    const auto [exported, nmStatus] =
        RunShell("nm -D --defined-only '" QORVEL_BINARY_DIR "/libqorvel-platform.so'");
    ASSERT_EQ(nmStatus, 0) << exported;
    // Thrown in one library and caught in another: one throw, one allocator.
    for (const char* symbol : {" __cxa_throw\n", " _Znwm\n", " _ZdlPvm\n"}) {
        EXPECT_NE(exported.find(symbol), std::string::npos) << symbol;
    }
    // A piece of the runtime that only the platform uses stays inside it.
    EXPECT_EQ(exported.find(" _ZNSt6locale7classicEv\n"), std::string::npos);
}

// The graphical back end is a module of its own, installed beside the
// platform library: nothing a terminal or script run loads needs SDL (or
// libpq), and QORVEL_UI=gui finds the module where it is installed, or says
// what is missing and ends with result 1.
TEST(SharedLibrary, TheGraphicalBackEndIsAModuleLoadedOnlyWhenChosen) {
    if (access(QORVEL_BINARY_DIR "/libqorvel-gui.so.0", F_OK) != 0) {
        GTEST_SKIP() << "built without the graphical back end";
    }
    const qorvel::test::TempDirectory dir;
    const std::string prefix = dir / "usr";
    const auto [installed, installStatus] = RunShell(
        "'" QORVEL_CMAKE_COMMAND "' --install '" QORVEL_BINARY_DIR "' --prefix '" + prefix + "'");
    ASSERT_EQ(installStatus, 0) << installed;
    const auto [found, findStatus] =
        RunShell("dirname \"$(find '" + prefix + "' -name libqorvel-platform.so.0)\"");
    ASSERT_EQ(findStatus, 0) << found;
    const std::string libdir = found.substr(0, found.find('\n'));
    const std::string module = libdir + "/libqorvel-gui.so.0";
    ASSERT_EQ(access(module.c_str(), F_OK), 0) << "no " << module;

    for (const std::string& file : {prefix + "/bin/qorvel", libdir + "/libqorvel.so.0",
                                    libdir + "/libqorvel-platform.so.0"}) {
        const auto [needed, status] = RunShell("readelf -d '" + file + "'");
        ASSERT_EQ(status, 0) << needed;
        EXPECT_EQ(needed.find("SDL"), std::string::npos) << file << "\n" << needed;
        // Nor libpq: it is loaded when a postgresql:// store is first used.
        EXPECT_EQ(needed.find("libpq"), std::string::npos) << file << "\n" << needed;
    }

    // With no display to open, the installed module answers for itself, also when
    // the toolkit is left to choose a driver and would fall back on one that draws
    // nowhere (a dialog nobody sees would wait for ever); without the module the
    // message names it and the packages it needs.
    const auto runWith = [&](const std::string& driver) {
        return "cd '" + dir.Path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + driver +
               " QORVEL_UI=gui timeout 60 '" + prefix +
               "/bin/qorvel' --registry store.sqlite new < /dev/null";
    };
    const std::string run = runWith("SDL_VIDEODRIVER=x11");
    for (const std::string& command : {run, runWith("-u SDL_VIDEODRIVER")}) {
        const auto [noDisplay, noDisplayStatus] = RunShell(command);
        EXPECT_TRUE(WIFEXITED(noDisplayStatus) && WEXITSTATUS(noDisplayStatus) == 1)
            << command << "\n"
            << noDisplay;
        EXPECT_NE(noDisplay.find("graphical display could not be opened"), std::string::npos)
            << noDisplay;
    }

    ASSERT_EQ(std::remove(module.c_str()), 0);
    const auto [noModule, noModuleStatus] = RunShell(run);
    EXPECT_TRUE(WIFEXITED(noModuleStatus) && WEXITSTATUS(noModuleStatus) == 1) << noModule;
    for (const char* said : {"libqorvel-gui.so.0", "libsdl2-2.0-0", "QORVEL_UI=terminal"}) {
        EXPECT_NE(noModule.find(said), std::string::npos) << said << "\n" << noModule;
    }
}

} // namespace
