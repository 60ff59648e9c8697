// The platform holds no resources of its own: a program registers its set,
// and the lookups search the registered sets, the one registered last first.

#include "platform/ResourceSet.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registers small sets holding a dialog template, strings, a cell bitmap and an embedded text, and
// checks that the lookups find them only while a CResourceRegistration for the set is alive. The
// finders are compared by address with the tables here, so they must hand back the registered
// objects themselves. Each test keeps its string tables local and declares them before the
// registration, which therefore ends first.
constexpr UINT kTemplateId = 9001;
constexpr UINT kStringId = 9002;
constexpr UINT kBitmapId = 9003;

const DialogControlTemplate kControls[] = {dlg::PushButton(IDOK, "OK", 4, 4, 40, 14)};
const DialogTemplate kTemplate{kTemplateId, "Set test",     0, 0,        100,
                               40,          "MS Shell Dlg", 8, kControls};
const DialogTemplate* const kTemplates[] = {&kTemplate};
const CellBitmapCell kCells[] = {{U'x', 0, 0}};
const CellBitmap kBitmap{kBitmapId, 1, 1, kCells};
const CellBitmap* const kBitmaps[] = {&kBitmap};
const unsigned char kTextData[] = "[Section]\r\n";
// The array's size counts the literal's closing NUL, so one is taken off: 12 - 1 = 11 bytes, nine
// for the section line plus CR and LF.
const EmbeddedText kTexts[] = {{"SET_TEST_INI", kTextData, sizeof kTextData - 1}};

TEST(ResourceSet, LookupsFindARegisteredSetUntilItIsTakenAway) {
    const StringTableEntry strings[] = {{kStringId, "first"}};
    const ResourceSet set{kTemplates, strings, kBitmaps, kTexts};
    {
        const CResourceRegistration registration(set);
        RegisterResources(set); // a second registration changes nothing
        EXPECT_EQ(FindDialogTemplate(kTemplateId), &kTemplate);
        EXPECT_EQ(LoadStringResource(kStringId), "first");
        EXPECT_EQ(FindCellBitmap(kBitmapId), &kBitmap);
        // The lower-case name has to match the upper-case entry in kTexts.
        const ResourceInfo* text = FindResource(AfxGetResourceHandle(), "set_test_ini", "RT_TEXT");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(LoadResource(nullptr, text)),
                              SizeofResource(nullptr, text)),
                  "[Section]\r\n");
    }
    // One destructor has undone both registrations above, so a repeated one is not counted.
    EXPECT_EQ(FindDialogTemplate(kTemplateId), nullptr);
    EXPECT_EQ(LoadStringResource(kStringId), "");
    EXPECT_EQ(FindCellBitmap(kBitmapId), nullptr);
    // Cleared first, so that the code read below can only come from this lookup.
    SetLastError(0);
    EXPECT_EQ(FindResource(AfxGetResourceHandle(), "SET_TEST_INI", "RT_TEXT"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourceSet, TheSetRegisteredLastWinsAndTheOtherShowsAgainWhenItGoes) {
    const StringTableEntry firstStrings[] = {{kStringId, "first"}};
    const StringTableEntry secondStrings[] = {{kStringId, "second"}};
    const ResourceSet first{{}, firstStrings, {}, {}};
    const ResourceSet second{{}, secondStrings, {}, {}};
    const CResourceRegistration keepFirst(first);
    {
        const CResourceRegistration keepSecond(second);
        EXPECT_EQ(LoadStringResource(kStringId), "second");
    }
    EXPECT_EQ(LoadStringResource(kStringId), "first");
}

} // namespace
