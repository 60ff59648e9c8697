// KeyboardType and KeyboardID of the terminal platform.

#include "platform/PlatformRegistry.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

class PlatformRegistryTest : public ::testing::Test {
protected:
    // The file in a folder of the test's own: a test run beside this one (of
    // another build or checkout) writes its cases into a file of its own.
    PlatformRegistryTest() { SetKeyboardConfigPath(m_file); }
    ~PlatformRegistryTest() override { SetKeyboardConfigPath(""); }
    void WriteKeyboardFile(const std::string& text) const { std::ofstream(m_file) << text; }

    static constexpr const char* kType = "QORVEL_WBT_KEYBOARD_TYPE";
    static constexpr const char* kId = "QORVEL_WBT_KEYBOARD_ID";
    // Neither is set unless a test sets it.
    const qorvel::test::ScopedEnv m_type{kType, std::nullopt};
    const qorvel::test::ScopedEnv m_id{kId, std::nullopt};
    const qorvel::test::TempDirectory m_dir;
    const std::string m_file = m_dir / "keyboard";
};

TEST_F(PlatformRegistryTest, EnvironmentNumbersDecimalOrHex) {
    const struct {
        const char* text;
        std::optional<DWORD> value;
    } cases[] = {
        {"7", 7},
        {"0", 0},
        {"0x409", 0x409},
        {"0X1f", 0x1F},
        {"1033", 1033},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"12 ", std::nullopt},
        {" 12", std::nullopt},
        {"0x", std::nullopt},
        {"us", std::nullopt},
        {"0x1G", std::nullopt},
    };
    // Even a file that names a layout does not replace a value that is set but not a number.
    WriteKeyboardFile("XKBLAYOUT=\"de\"\n");
    for (const auto& c : cases) {
        const qorvel::test::ScopedEnv id(kId, c.text);
        const qorvel::test::ScopedEnv type(kType, c.text);
        EXPECT_EQ(QueryPlatformValue("KeyboardID"), c.value) << c.text;
        EXPECT_EQ(QueryPlatformValue("KeyboardType"), c.value) << c.text;
    }
    EXPECT_EQ(QueryPlatformValue("Other"), std::nullopt);
}

TEST_F(PlatformRegistryTest, WithoutEnvironmentTheIdIsMissingAndTheTypeComesFromTheLayout) {
    EXPECT_EQ(QueryPlatformValue("KeyboardType"), std::nullopt); // no file
    const struct {
        const char* file;
        std::optional<DWORD> type;
    } cases[] = {
        {"XKBLAYOUT=\"be\"", 0},
        {"XKBLAYOUT=dk", 1},
        {"XKBLAYOUT='nl'", 2},
        {"XKBLAYOUT=\"gb\"", 3},
        {"XKBMODEL=\"pc105\"\nXKBLAYOUT=\"us\"\nXKBVARIANT=\"\"\nXKBOPTIONS=\"\"", 4},
        {"XKBLAYOUT=\"fi\"", 5},
        {"XKBLAYOUT=\"fr\"\nXKBVARIANT=\"oss\"", 6},
        {"XKBLAYOUT=\"de\"", 7},
        {"XKBLAYOUT=\"at\"", 7},
        {"XKBLAYOUT=\"it\"", 8},
        {"XKBLAYOUT=\"no\"", 9},
        {"XKBLAYOUT=\"es\"", 10},
        {"XKBLAYOUT=\"se\"", 11},
        {"XKBLAYOUT=\"ch\"\nXKBVARIANT=\"fr\"", 12},
        {"XKBLAYOUT=\"ch\"", 13},
        {"XKBLAYOUT=\"tr\"", 14},
        {"XKBLAYOUT=\"us\"\nXKBVARIANT=\"intl\"", 15},
        {"XKBLAYOUT=\"pt\"", 16},
        {"XKBLAYOUT=\"latam\"", 17},
        {"XKBLAYOUT=\"ca\"", 18},
        {"XKBLAYOUT=\"ca\"\nXKBVARIANT=\"fr\"", 18},
        {"XKBLAYOUT=\"ie\"", 20},
        {"XKBLAYOUT=\"ca\"\nXKBVARIANT=\"multix\"", 21},
        {"XKBLAYOUT=\"ca\"\nXKBVARIANT=\"multi-2gr\"", 21},
        {"# comment\nXKBLAYOUT=\"de,us\"\nXKBVARIANT=\",\"", 7},
        {"XKBLAYOUT=\"ca\"\nXKBVARIANT=\"eng\"", std::nullopt},
        {"XKBLAYOUT=\"ru\"", std::nullopt},
        {"XKBVARIANT=\"intl\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        WriteKeyboardFile(c.file);
        EXPECT_EQ(QueryPlatformValue("KeyboardType"), c.type) << c.file;
        EXPECT_EQ(QueryPlatformValue("KeyboardID"), std::nullopt) << c.file;
    }
    // An empty variable counts as not set.
    WriteKeyboardFile("XKBLAYOUT=\"it\"");
    const qorvel::test::ScopedEnv empty(kType, "");
    EXPECT_EQ(QueryPlatformValue("KeyboardType"), 8u);
}

} // namespace
