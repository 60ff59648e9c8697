// The values of a listing's children in one buffer: each child's name and data
// come back as set, also when the names of neighbours are spelt alike or not,
// and when the buffer grows under values set before.
#include "host/ChildValueColumn.h"
#include "host/HostTestUtil.h"

#include <gtest/gtest.h>

namespace qorvel::host {
namespace {

// Fills ten children in the three ways a value can be set and reads them back only afterwards, so
// that a later set which disturbed an earlier child would show. The names repeat, differ in case
// only, differ in the last letter or are empty, next to one another.
TEST(ChildValueColumnTest, EachChildGivesBackTheValueSetForIt) {
    enum class How { Sized, Appended, Whole };
    const struct {
        std::size_t child;
        RegistryValue value;
        How how;
    } sets[] = {
        {0, {"Local Port", kRegText, test::Utf16Z("35600")}, How::Sized},
        {1, {"Local Port", kRegText, test::Utf16Z("35601")}, How::Sized},
        {2, {"LOCAL PORT", kRegText, test::Utf16Z("35602")}, How::Appended},
        {3, {"Local Port", kRegText, test::Utf16Z("35603")}, How::Whole},
        {4, {"Local Pork", kRegText, {}}, How::Sized},
        {6, {"", kRegBinary, {1}}, How::Sized},
        {7, {"", kRegBinary, {}}, How::Appended},
        {8, {"Local Port", kRegNumber, std::vector<std::uint8_t>(5000, 0xAB)}, How::Sized},
        {9, {std::string(300, 'n'), kRegText, test::Utf16Z("after it grew")}, How::Appended},
        {10, {"Local Port", kRegText, test::Utf16Z("35610")}, How::Sized},
    };
    ChildValueColumn column;
    // A column used before is filled anew, none of its names kept.
    column.Reset(3);
    column.Set(0, RegistryValue{"Local Port", kRegText, test::Utf16Z("1")});
    // Twelve children for ten sets: 5 and 11 stay unset, one in the middle and one at the end.
    column.Reset(12);
    ASSERT_EQ(column.size(), 12u);
    for (const auto& set : sets) {
        const auto& data = set.value.data;
        switch (set.how) {
        case How::Sized:
            // The size is told beforehand, so the callback gets a bare pointer and must write
            // exactly that many bytes.
            column.SetSized(set.child, set.value.name, set.value.type, data.size(),
                            [&](std::uint8_t* to) { std::copy(data.begin(), data.end(), to); });
            break;
        case How::Appended:
            // Here the size is not told. The callback adds at the end and must leave the bytes
            // already there alone, as the children share one buffer.
            column.Set(set.child, set.value.name, set.value.type,
                       [&](std::vector<std::uint8_t>& bytes) {
                           bytes.insert(bytes.end(), data.begin(), data.end());
                       });
            break;
        case How::Whole:
            column.Set(set.child, set.value);
            break;
        }
    }
    std::vector<bool> set(column.size(), false);
    for (const auto& s : sets) {
        SCOPED_TRACE(s.child);
        set[s.child] = true;
        ASSERT_TRUE(column.Has(s.child));
        EXPECT_EQ(column.Name(s.child), s.value.name);
        const auto view = column.View(s.child);
        EXPECT_EQ(view.type, s.value.type);
        EXPECT_EQ(std::vector<std::uint8_t>(view.data.begin(), view.data.end()), s.value.data);
        const auto value = column.Value(s.child);
        EXPECT_EQ(value.name, s.value.name);
        EXPECT_EQ(value.type, s.value.type);
        EXPECT_EQ(value.data, s.value.data);
    }
    // Children with empty data, such as 4 and 7, must still count as set; only 5 and 11 may report
    // false.
    for (std::size_t child = 0; child < column.size(); ++child) {
        EXPECT_EQ(column.Has(child), set[child]) << child;
    }
}

} // namespace
} // namespace qorvel::host
