// The registry layer against a host that reports odd or hostile results: it
// must never read outside its buffers, loop forever or allocate without bound.

#include "store/HostTable.h"
#include "store/Registry.h"
#include "support/MemoryRegistryHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// What the scripted host answers; one instance at a time.
struct Script {
    std::string data;        // bytes written on a call with a buffer
    uint32_t sizeReport = 0; // byte count reported to a call without a buffer
    int32_t sizeResult = 1;  // result of that call
    uint32_t fillReport = 0; // byte count reported after filling (0: unchanged)
    int bufferCalls = 0;
};
Script g_script;

int32_t Enumerate(const char*, void* buffer, uint32_t* count) {
    if (buffer == nullptr) {
        *count = g_script.sizeReport;
        return g_script.sizeResult;
    }
    ++g_script.bufferCalls;
    std::memcpy(buffer, g_script.data.data(), std::min<std::size_t>(*count, g_script.data.size()));
    if (g_script.fillReport != 0) {
        *count = g_script.fillReport;
    }
    return 1;
}

int32_t Query(const char*, uint32_t* type, void* buffer, uint32_t* count) {
    *type = 1;
    return Enumerate(nullptr, buffer, count);
}

class HostileHostTest : public ::testing::Test {
protected:
    HostileHostTest() : m_saved(g_hostTable) {
        g_script = Script{};
        g_hostTable = RegistryHostTable{};
        g_hostTable.pfnEnumKeys = Enumerate;
        g_hostTable.pfnEnumValues = Enumerate;
        g_hostTable.pfnQueryValue = Query;
        m_reg.OpenKey("K");
    }
    ~HostileHostTest() override { g_hostTable = m_saved; }

    // Script the data and report its exact size.
    static void Serve(std::string data) {
        g_script.sizeReport = static_cast<uint32_t>(data.size());
        g_script.data = std::move(data);
    }

    static std::string Record(uint32_t next, const std::string& utf16Name) {
        std::string entry(16, '\0');
        std::memcpy(entry.data() + 8, &next, 4);
        return entry + utf16Name;
    }

    RegistryHostTable m_saved;
    CRegistry m_reg;
};

using namespace std::string_literals;

TEST_F(HostileHostTest, SubKeyBuffersThatEndBadly) {
    const struct {
        const char* what;
        std::string data;
        CStringArray expected;
    } cases[] = {
        {"well formed", "A\0B\0\0\0C\0\0\0\0\0"s, {"AB", "C"}},
        {"no final empty name", "A\0\0\0B\0\0\0"s, {"A", "B"}},
        {"last name not terminated", "A\0\0\0B\0C\0"s, {"A", "BC"}},
        {"odd byte count drops the last byte", "A\0\0\0B\0C"s, {"A", "B"}},
        {"lone surrogates become U+FFFD",
         "\x00\xD8X\0\0\0\x00\xDC\0\0"s,
         {"\xEF\xBF\xBDX", "\xEF\xBF\xBD"}},
        {"surrogate pair", "\x3D\xD8\x00\xDE\0\0"s, {"\xF0\x9F\x98\x80"}},
    };
    for (const auto& c : cases) {
        Serve(c.data);
        CStringArray names;
        m_reg.EnumSubKeys(names);
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(HostileHostTest, SubKeyNamesOfEveryLengthWithAnyUnitOutsideAscii) {
    // Names up to past two words of four units, plain or with one unit that is
    // not ASCII at each place (a low byte with bit 7, a high byte, both), all in
    // one list, so that every name starts at another offset.
    const struct {
        std::string unit;
        std::string utf8;
    } others[] = {{"\xE9\0"s, "\xC3\xA9"},
                  {"\x00\x01"s, "\xC4\x80"},
                  {"\x80\x00"s, "\xC2\x80"},
                  {"\x7F\x01"s, "\xC5\xBF"}};
    std::string list;
    CStringArray expected;
    for (std::size_t length = 1; length <= 9; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (const auto& other : others) {
                std::string name;
                for (std::size_t i = 0; i < length; ++i) {
                    if (i == at) {
                        list += other.unit;
                        name += other.utf8;
                    } else {
                        list += static_cast<char>(i == 0 ? 0x7F : 'a' + i);
                        list += '\0';
                        name += static_cast<char>(i == 0 ? 0x7F : 'a' + i);
                    }
                }
                list += "\0\0"s;
                expected.push_back(name);
            }
        }
    }
    Serve(list + "\0\0"s);
    CStringArray names;
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, expected);
}

TEST_F(HostileHostTest, SubKeyNamesAroundTheLongestKeyNameAtEveryPlaceInAWord) {
    // Names of about the longest a key may have, plain or ending in a unit that
    // is not ASCII, each after a short one that moves it to another place among
    // the host's units taken eight at a time; the last ends the buffer
    // unterminated.
    std::string list;
    CStringArray expected;
    for (std::size_t length = 250; length <= 265; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) {
            name += static_cast<char>('a' + i % 26);
        }
        for (std::size_t shift = 1; shift <= 8; ++shift) {
            list += ToUtf16LeUnits(std::string(shift, 's')) + "\0\0"s;
            expected.push_back(std::string(shift, 's'));
            list += ToUtf16LeUnits(name) + "\0\0"s;
            expected.push_back(name);
            list += ToUtf16LeUnits(name) + "\xE9\0\0\0"s;
            expected.push_back(name + "\xC3\xA9");
        }
    }
    list += ToUtf16LeUnits(std::string(256, 'L'));
    expected.push_back(std::string(256, 'L'));
    Serve(list);
    CStringArray names;
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, expected);
}

TEST_F(HostileHostTest, EmptyFailedOrHugeCountsGiveEmptyListWithoutSecondCall) {
    const struct {
        const char* what;
        uint32_t size;
        int32_t result;
    } cases[] = {
        {"success with zero bytes", 0, 1},
        {"failure", 64, 0},
        {"more than 64 MiB", 64u * 1024u * 1024u + 1u, 1},
        {"the largest count", 0xFFFFFFFFu, 1},
    };
    for (const auto& c : cases) {
        g_script = Script{};
        g_script.data = "A\0\0\0"s;
        g_script.sizeReport = c.size;
        g_script.sizeResult = c.result;
        CStringArray names{"stale"};
        m_reg.EnumSubKeys(names);
        EXPECT_TRUE(names.empty()) << c.what;
        m_reg.EnumValueNames(names);
        EXPECT_TRUE(names.empty()) << c.what;
        EXPECT_EQ(g_script.bufferCalls, 0) << c.what;
    }
}

TEST_F(HostileHostTest, SecondCallReportingMoreThanAllocatedReadsOnlyTheBuffer) {
    Serve("A\0\0\0"s);
    g_script.fillReport = 1u << 30;
    CStringArray names;
    m_reg.EnumSubKeys(names);
    EXPECT_EQ(names, CStringArray{"A"});
}

TEST_F(HostileHostTest, ValueChainsThatPointAnywhere) {
    const std::string first = Record(0, "A\0\0\0"s);
    const auto size = static_cast<uint32_t>(first.size());
    const struct {
        const char* what;
        std::string data;
        CStringArray expected;
    } cases[] = {
        {"two entries", Record(size, "A\0\0\0"s) + Record(0xFFFFFFFFu, "B\0\0\0"s), {"A", "B"}},
        {"link to itself", Record(0, "A\0\0\0"s), {"A"}},
        {"link backwards", Record(size, "A\0\0\0"s) + Record(4, "B\0\0\0"s), {"A", "B"}},
        {"link outside the buffer", Record(1000, "A\0\0\0"s), {"A"}},
        {"link into the last 15 bytes", Record(size, "A\0\0\0"s) + "\0\0\0\0\0\0\0\0"s, {"A"}},
        {"name runs to the end", Record(0xFFFFFFFFu, "A\0B\0"s), {"AB"}},
        {"entry shorter than its header", "\0\0\0\0\0\0\0\0\0\0"s, {}},
    };
    for (const auto& c : cases) {
        Serve(c.data);
        CStringArray names;
        m_reg.EnumValueNames(names);
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(HostileHostTest, ValueDataThatEndsBadly) {
    const struct {
        const char* what;
        std::string data;
        uint32_t sizeReport;
        uint32_t fillReport;
        std::string expected;
    } cases[] = {
        {"not NUL-terminated", "a\0b\0"s, 0, 0, "ab"},
        {"text up to the NUL only", "a\0\0\0b\0"s, 0, 0, "a"},
        {"odd size", "a\0b"s, 0, 0, "a"},
        {"host claims more after the read", "a\0b\0"s, 4, 4096, "ab"},
        {"size above 64 MiB counts as missing", "a\0"s, 64u * 1024u * 1024u + 2u, 0, "dflt"},
    };
    for (const auto& c : cases) {
        g_script = Script{};
        Serve(c.data);
        if (c.sizeReport != 0) {
            g_script.sizeReport = c.sizeReport;
        }
        g_script.fillReport = c.fillReport;
        EXPECT_EQ(m_reg.GetString("S", "v", "dflt"), c.expected) << c.what;
    }
}

} // namespace
