// A key's values packed in one blob: every kind of data comes back byte for byte
// in the order first written, names are found without regard to case, a key of
// a hundred thousand values works like a key of one, and a damaged blob is
// refused with the store's message instead of being read beyond its end.
#include "host/PackedValues.h"
#include "host/HostTestUtil.h"
#include "host/PackedKey.h"
#include "host/StoreError.h"

#include <gtest/gtest.h>

namespace qorvel::host {
namespace {

// Texts of every length up to two words of four units, plain and with a unit
// that is not ASCII (or is NUL) at each place, which the store keeps otherwise.
std::vector<RegistryValue> TextsOfEveryShape() {
    std::vector<RegistryValue> values;
    for (std::size_t length = 0; length <= 9; ++length) {
        const std::string plain(length, 'a');
        values.push_back({"plain " + std::to_string(length), kRegText, test::Utf16Z(plain)});
        for (std::size_t at = 0; at < length; ++at) {
            for (const std::uint8_t high : {std::uint8_t{0x00}, std::uint8_t{0x01}}) {
                for (const std::uint8_t low : {std::uint8_t{0x00}, std::uint8_t{0x80}}) {
                    auto data = test::Utf16Z(plain);
                    data[2 * at] = low;
                    data[2 * at + 1] = high;
                    values.push_back({"odd " + std::to_string(values.size()), kRegText, data});
                }
            }
        }
    }
    return values;
}

std::vector<RegistryValue> SampleValues() {
    return {
        {"Host Address", kRegText, test::Utf16Z("host.example")},
        {"", kRegText, test::Utf16Z("default")},
        {"Zürich ünd €", kRegExpandText, test::Utf16Z("Grüße 😀")},
        {"Binary", kRegBinary, {0, 1, 0, 0xFF}},
        {"Number", kRegNumber, {0x2A, 0, 0, 0}},
        {"Nothing", kRegText, {}},
        {"Just NUL", kRegText, {0, 0}},
        {"Odd", kRegText, {'a', 0, 0}},
        {"Inner NUL", kRegText, {'a', 0, 0, 0, 'b', 0, 0, 0}},
        {"Lone surrogate", kRegText, {0x00, 0xD8, 0, 0}},
        {"Large type", 0xFFFFFFFFu, {1}},
        {std::string(300, 'n'), kRegBinary, std::vector<std::uint8_t>(70000, 0xAB)},
    };
}

TEST(PackedValuesTest, ValuesComeBackByteForByteInTheirOrder) {
    const struct {
        const char* name;
        std::vector<RegistryValue> values;
    } cases[] = {
        {"empty key", {}},
        {"one value", {{"v", kRegText, test::Utf16Z("x")}}},
        {"every kind of data", SampleValues()},
        {"texts of every shape", TextsOfEveryShape()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto blob = PackValues(c.values);
        EXPECT_EQ(UnpackValues(blob), c.values);
        PackedKey key(blob);
        EXPECT_EQ(key.Values(), c.values);
        EXPECT_EQ(key.Empty(), c.values.empty());
        EXPECT_EQ(key.Pack(), blob);
    }
    // Texts take their UTF-8 room, not their UTF-16 one.
    EXPECT_LT(PackValues({{"v", kRegText, test::Utf16Z(std::string(1000, 'a'))}}).size(), 1100u);
}

TEST(PackedValuesTest, NamesAreFoundWithoutRegardToCaseAndKeepTheirOrder) {
    for (const std::size_t count : {std::size_t{3}, std::size_t{40}}) {
        SCOPED_TRACE(count);
        PackedKey key;
        for (std::size_t i = 0; i < count; ++i) {
            key.Set({"Value " + std::to_string(i) + " Ä", kRegText, test::Utf16Z("old")}, true);
        }
        key.Set({"VALUE 1 ä", kRegText, test::Utf16Z("kept name")}, true);
        key.Set({"value 2 ä", kRegText, test::Utf16Z("new name")}, false);
        ASSERT_TRUE(key.Find("vAlUe 1 Ä"));
        EXPECT_EQ(key.Find("vAlUe 1 Ä")->name, "Value 1 Ä");
        EXPECT_EQ(key.Find("value 1 ä")->data, test::Utf16Z("kept name"));
        EXPECT_EQ(key.Find("VALUE 2 Ä")->name, "value 2 ä");
        EXPECT_FALSE(key.Find("Value 1"));

        EXPECT_TRUE(key.Delete("VALUE 0 ä"));
        EXPECT_FALSE(key.Delete("value 0 ä"));
        // A value written again after its deletion comes last.
        key.Set({"Value 0 Ä", kRegText, test::Utf16Z("again")}, true);
        const auto values = key.Values();
        ASSERT_EQ(values.size(), count);
        EXPECT_EQ(values[0].name, "Value 1 Ä");
        EXPECT_EQ(values[1].name, "value 2 ä");
        EXPECT_EQ(values.back().name, "Value 0 Ä");
        EXPECT_EQ(PackedKey(key.Pack()).Values(), values);
    }
}

TEST(PackedValuesTest, AKeyOfAHundredThousandValues) {
    PackedKey key;
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        key.Set({"value " + std::to_string(i), kRegText, test::Utf16Z(std::to_string(i))}, true);
    }
    // Every value written again, every other one deleted.
    for (int i = 0; i < kCount; ++i) {
        key.Set({"VALUE " + std::to_string(i), kRegText, test::Utf16Z("again")}, true);
        if (i % 2 == 1) {
            EXPECT_TRUE(key.Delete("Value " + std::to_string(i)));
        }
    }
    const PackedKey reread(key.Pack());
    const auto values = reread.Values();
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kCount / 2));
    EXPECT_EQ(values[1].name, "value 2");
    EXPECT_EQ(values[1].data, test::Utf16Z("again"));
    EXPECT_TRUE(reread.Find("VALUE 99998"));
    EXPECT_FALSE(reread.Find("VALUE 99999"));
}

// The first value taken as it stands, without a search, is the value a search
// of the blob finds first, in every way the two could part: the name spelt
// otherwise or longer or shorter, numbers of more than one byte, data of every
// kind, and damaged blobs, which the search refuses.
TEST(PackedValuesTest, TheFirstValueSpeltAsAskedIsTheOneTheBlobBeginsWith) {
    const auto blob = [](std::vector<RegistryValue> values) { return PackValues(values); };
    const auto text = [](const std::string& name, const std::string& data) {
        return RegistryValue{name, kRegText, test::Utf16Z(data)};
    };
    const std::string longName(128, 'n');
    const struct {
        const char* what;
        std::vector<std::uint8_t> blob;
        std::string name;
        bool taken; // false: the caller searches the blob
    } cases[] = {
        {"first, spelt as asked", blob({text("Local Port", "35600"), text("Icon", "1")}),
         "Local Port", true},
        {"first, spelt otherwise", blob({text("LOCAL PORT", "35600")}), "Local Port", false},
        {"second", blob({text("Icon", "1"), text("Local Port", "35600")}), "Local Port", false},
        {"absent", blob({text("Icon", "1")}), "Local Port", false},
        {"no values", blob({}), "Local Port", false},
        {"a longer name", blob({text("Local Port 2", "1")}), "Local Port", false},
        {"a shorter name", blob({text("Local", "1")}), "Local Port", false},
        {"the name of 127 bytes", blob({text(std::string(127, 'n'), "1")}), std::string(127, 'n'),
         true},
        {"the name of 128 bytes", blob({text(longName, "1")}), longName, false},
        // Its length's second byte and its own bytes alike: read as a length of
        // one byte, the name would seem to be there.
        {"the name of 128 bytes 1", blob({text(std::string(128, '\x01'), "1")}),
         std::string(128, '\x01'), false},
        {"the empty name", blob({text("", "x")}), "", true},
        {"a type of two bytes", blob({{"Local Port", 0x80, test::Utf16Z("1")}}), "Local Port",
         false},
        {"a type of one byte", blob({{"Local Port", 0x7F, test::Utf16Z("1")}}), "Local Port", true},
        {"text of 63 bytes", blob({text("Local Port", std::string(63, 'x'))}), "Local Port", true},
        {"text of 64 bytes", blob({text("Local Port", std::string(64, 'x'))}), "Local Port", false},
        {"text outside ASCII", blob({text("Local Port", "Zürich")}), "Local Port", true},
        {"binary data", blob({{"Local Port", kRegBinary, {1, 2, 3}}}), "Local Port", true},
        {"empty data", blob({{"Local Port", kRegText, {}}}), "Local Port", true},
        {"an unknown form", {9, 1, 'a', 1, 1}, "a", false},
        {"the name beyond the end", {1, 3, 'a', 'b'}, "abc", false},
        {"cut after the name", {1, 1, 'a', 1}, "a", false},
        {"the data beyond the end", {1, 1, 'a', 1, 5, 'x'}, "a", false},
        {"the data up to the end", {1, 1, 'a', 1, 5, 'x', 'y'}, "a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackedValue taken;
        ASSERT_EQ(PackedValuesReader::FirstSpelt(c.blob, c.name, taken), c.taken);
        if (!c.taken) {
            continue;
        }
        PackedValue first;
        ASSERT_TRUE(PackedValuesReader(c.blob).Next(first));
        EXPECT_EQ(taken.name, c.name);
        EXPECT_EQ(taken.name, first.name);
        EXPECT_EQ(taken.name.data(), first.name.data());
        EXPECT_EQ(taken.type, first.type);
        EXPECT_EQ(taken.isText, first.isText);
        EXPECT_EQ(taken.data.data(), first.data.data());
        EXPECT_EQ(taken.data.size(), first.data.size());
    }
}

// Data written in place, where its size is known without converting it, is the
// data the value comes back with; other text is converted by appending it.
TEST(PackedValuesTest, DataWrittenInPlaceIsTheValuesData) {
    auto values = TextsOfEveryShape();
    for (auto& value : SampleValues()) {
        values.push_back(std::move(value));
    }
    const auto blob = PackValues(values);
    PackedValuesReader reader(blob);
    PackedValue packed;
    for (const auto& value : values) {
        SCOPED_TRACE(value.name);
        ASSERT_TRUE(reader.Next(packed));
        std::vector<std::uint8_t> appended = {7};
        packed.AppendData(appended);
        EXPECT_EQ(std::vector<std::uint8_t>(appended.begin() + 1, appended.end()), value.data);
        const auto size = packed.PlainDataSize();
        bool ascii = true;
        for (const auto byte : packed.data) {
            ascii = ascii && byte < 0x80;
        }
        EXPECT_EQ(size.has_value(), !packed.isText || ascii);
        if (size) {
            std::vector<std::uint8_t> written(*size + 1, 0xEE);
            packed.WritePlainData(written.data());
            EXPECT_EQ(written.back(), 0xEE) << "beyond its size";
            written.pop_back();
            EXPECT_EQ(written, value.data);
        }
    }
}

TEST(PackedValuesTest, ADamagedBlobIsRefusedWithTheStoresMessage) {
    const auto good = PackValues({{"Name", kRegText, test::Utf16Z("text")}});
    const struct {
        const char* name;
        std::vector<std::uint8_t> blob;
    } cases[] = {
        {"empty", {}},
        {"unknown form", {9, 1, 'a', 1, 0}},
        {"cut in the data", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"cut in a number", {1, 0x80}},
        {"name beyond the end", {1, 50, 'a'}},
        {"data beyond the end", {1, 1, 'a', 1, 0x7F, 'x'}},
        {"number too large", {1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"type beyond 32 bits", {1, 1, 'a', 0x80, 0x80, 0x80, 0x80, 0x10, 0}},
        {"text that is no UTF-8", {1, 1, 'a', 1, 5, 0xFF, 0xFE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            UnpackValues(c.blob);
            ADD_FAILURE() << "read";
        } catch (const StoreError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("the store is damaged: ", 0), 0u)
                << error.what();
        }
        try {
            PackedKey key(c.blob);
            key.Values();
            ADD_FAILURE() << "read";
        } catch (const StoreError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("the store is damaged: ", 0), 0u)
                << error.what();
        }
    }
}

} // namespace
} // namespace qorvel::host
