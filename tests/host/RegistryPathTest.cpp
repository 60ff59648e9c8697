// Registry paths: the registry's limits on key names and depth hold for every
// path parsed, while a value's name is held to the value's own rules.
#include "host/RegistryPath.h"

#include <gtest/gtest.h>

namespace qorvel::host {
namespace {

std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

TEST(RegistryPathTest, KeyNamesAndDepthStayWithinTheRegistrysLimits) {
    const std::string root = "HKEY_CURRENT_USER";
    const std::string smiley = "\xF0\x9F\x98\x80"; // beyond U+FFFF: two UTF-16 units
    // {path, parses}
    const std::vector<std::pair<std::string, bool>> cases = {
        {root + "\\" + std::string(255, 'n'), true},
        {root + "\\" + std::string(256, 'n'), false},
        {root + "\\" + Repeat("\xC3\xBC", 255), true}, // 510 bytes, 255 characters
        {root + "\\" + Repeat(smiley, 127) + "z", true},
        {root + "\\" + Repeat(smiley, 128), false},
        {root + "\\K\\" + std::string(256, 'n') + "\\L", false},
        {root + Repeat("\\d", 512), true},
        {root + Repeat("\\d", 513), false},
    };
    for (const auto& [path, parses] : cases) {
        SCOPED_TRACE(path.substr(0, 60) + " (" + std::to_string(path.size()) + " bytes)");
        EXPECT_EQ(RegistryPath::Parse(path).has_value(), parses);
    }
}

TEST(RegistryPathTest, AValuesNameMayBeLongerThanAKeyName) {
    const std::string key = "HKEY_CURRENT_USER\\K";
    const auto item = RegistryPath::ParseItem(key + "\\" + std::string(1000, 'v'));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->first.Text(), key);
    EXPECT_EQ(item->second, std::string(1000, 'v'));
    // The key part keeps the key limits; the name keeps the name rules.
    for (const std::string& bad : {"HKEY_CURRENT_USER\\" + std::string(256, 'k') + "\\v",
                                   key + "\\", key + "\\a\x01", std::string("HKEY_CURRENT_USER")}) {
        EXPECT_FALSE(RegistryPath::ParseItem(bad)) << bad.substr(0, 40);
    }
}

TEST(RegistryPathTest, PushAndPopMoveTheWholePathInPlace) {
    RegistryPath path = RegistryPath::Parse("HKEY_CURRENT_USER\\Soft").value();
    path.Push("Ünï");
    path.Push("B");
    EXPECT_EQ(path, RegistryPath::Parse("hkey_current_user\\SOFT\\Ünï\\b").value());
    EXPECT_EQ(path.Text(), "HKEY_CURRENT_USER\\Soft\\Ünï\\B");
    path.Pop();
    EXPECT_EQ(path.Text(), "HKEY_CURRENT_USER\\Soft\\Ünï");
    EXPECT_EQ(path.FoldedText(), RegistryPath::Parse(path.Text()).value().FoldedText());
    path.Pop();
    path.Pop();
    path.Pop(); // a root stays a root
    EXPECT_TRUE(path.IsRoot());
    EXPECT_EQ(path.FoldedText(), RegistryPath::Parse("HKEY_CURRENT_USER").value().FoldedText());
}

} // namespace
} // namespace qorvel::host
