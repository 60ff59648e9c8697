// Built-in texts, the last error, the string table, module services.

#include "platform/Application.h"
#include "platform/DynamicLibrary.h"
#include "platform/Module.h"
#include "platform/Resources.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Exercises the built-in resources and the module services against things outside them: a text
// file in the source tree, the path of the running program, and shared libraries opened at run
// time. Failures are checked as closely as successes, since callers tell them apart by a null
// pointer, an empty string, a zero length or the last error. The application tests rely on scope,
// because the current application name follows the lifetime of a CWinApp object.
TEST(Resources, FindsBuiltInTextsByNameAndType) {
    const HMODULE module = AfxGetResourceHandle();
    const ResourceInfo* info = FindResource(module, "TEST_INI", "RT_TEXT");
    ASSERT_NE(info, nullptr);
    // Binary mode keeps the line ends as stored, since the comparison below is byte for byte.
    std::ifstream file(QORVEL_SOURCE_DIR "/resources/TEST.INI", std::ios::binary);
    std::stringstream expected;
    expected << file.rdbuf();
    const auto* data = static_cast<const char*>(LoadResource(module, info));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, SizeofResource(module, info)), expected.str());
    // Another spelling of name and type yields the same entry, not merely an equal one.
    EXPECT_EQ(FindResource(module, "test_ini", "rt_text"), info);
}

TEST(Resources, MissesSetTheLastError) {
    // A name that exists under RT_TEXT still reports the type as missing when asked for under
    // another type; a null name or type counts as not found.
    const struct {
        const char* name;
        const char* type;
        DWORD error;
    } cases[] = {
        {"NOSUCH_INI", "RT_TEXT", ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, "RT_TEXT", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"TEST_INI", "RT_BITMAP", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"TEST_INI", nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResource(AfxGetResourceHandle(), c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

TEST(Resources, StringTableHoldsTheWizardMessages) {
    // Ids 6 and 14 lie just outside the run 7 to 13 and give an empty string rather than an error.
    const std::pair<UINT, const char*> cases[] = {
        {7, "Connection name required!"},
        {8, "Connection name \"%s\" duplicate!"},
        {9, "Host Name/Address required!"},
        {10, "IP Address invalid!"},
        {11, "Port Number required!"},
        {12, "Port Number invalid!"},
        {13, "Connection name \"%s\" invalid!"},
        {6, ""},
        {14, ""},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(LoadStringResource(id), text) << id;
    }
}

TEST(Module, FileNameIsThisProgramAndIsCutToTheBuffer) {
    char buffer[4096];
    const DWORD length = GetModuleFileName(AfxGetInstanceHandle(), buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(buffer), length);
    EXPECT_EQ(buffer[0], '/');
    char small[5];
    // Five bytes hold four characters and the NUL; the result counts the characters only.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(std::string(small), std::string(buffer, 4));
    // With no room even for a NUL the result is 0.
    EXPECT_EQ(GetModuleFileName(nullptr, small, 0), 0u);
}

TEST(DynamicLibrary, LoadsFindsAndFrees) {
    const HMODULE library = LoadLibrary("libm.so.6");
    ASSERT_NE(library, nullptr);
    using Cos = double (*)(double);
    const auto cosine = reinterpret_cast<Cos>(GetProcAddress(library, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(library, "no_such_symbol_here"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(LoadLibrary("libno-such-library.so"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(DynamicLibrary, AScopedLibraryIsFreedWhenItsScopeEnds) {
    // The keyboard-layout fixture, which nothing else in this program loads.
    constexpr const char* kFixture = "libdravik.so";
    {
        const CScopedLibrary library(kFixture);
        ASSERT_NE(library.Get(), nullptr);
        EXPECT_NE(library.Proc<void (*)()>("KeyboardConfigEx"), nullptr);
        EXPECT_EQ(library.Proc<void (*)()>("no_such_symbol_here"), nullptr);
    }
    // RTLD_NOLOAD yields a handle only if the library is still loaded, so null proves that the
    // scope's end released it.
    EXPECT_EQ(dlopen(kFixture, RTLD_LAZY | RTLD_NOLOAD), nullptr);

    const CScopedLibrary missing("libno-such-library.so");
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(missing.Proc<void (*)()>("cos"), nullptr);
}

TEST(Application, NameDefaultsToTheModuleName) {
    {
        const CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(app.AppName(), "Qorvel");
    }
    {
        const CWinApp app("Other");
        EXPECT_EQ(AfxGetAppName(), "Other");
    }
    // The named application is gone by now, so the default name is back.
    EXPECT_EQ(AfxGetAppName(), "Qorvel");
}

} // namespace
