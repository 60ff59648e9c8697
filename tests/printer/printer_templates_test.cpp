// The templates of the printer setup: every control with its ID, kind, text
// and initial visibility in the order of the control tables (the tab order),
// placed on whole character cells so that the dialogs read cleanly on 80 x 24.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalog/CatalogSection.h"
#include "catalog/DbcsCatalogs.h"
#include "catalog/TextHelpers.h"
#include "platform/DialogTemplate.h"
#include "platform/Utf8Text.h"
#include "shell/CommandLine.h"

namespace {

enum class Kind { Label, List, Edit, Group, Check, Button, DefButton };

struct Expected {
    int id;
    Kind kind;
    std::string text;
    bool visible = true;
};

Kind KindOf(const DialogControlTemplate& c) {
    const std::string cls = c.className;
    const DWORD type = c.style & 0x0F;
    if (cls == "Static") {
        return Kind::Label;
    }
    if (cls == "ComboBox") {
        return Kind::List;
    }
    if (cls == "Edit") {
        return Kind::Edit;
    }
    if (type == BS_GROUPBOX) {
        return Kind::Group;
    }
    if (type == BS_AUTOCHECKBOX) {
        return Kind::Check;
    }
    return type == BS_DEFPUSHBUTTON ? Kind::DefButton : Kind::Button;
}

void ExpectControls(UINT templateId, const std::vector<Expected>& expected) {
    SCOPED_TRACE("template " + std::to_string(templateId));
    const DialogTemplate* t = FindDialogTemplate(templateId);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DialogControlTemplate& c = t->controls[i];
        SCOPED_TRACE("control " + std::to_string(c.id));
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(KindOf(c), expected[i].kind);
        EXPECT_EQ(c.text, expected[i].text);
        EXPECT_EQ((c.style & WS_VISIBLE) != 0, expected[i].visible);
        const bool tabStop = KindOf(c) != Kind::Label && KindOf(c) != Kind::Group;
        EXPECT_EQ((c.style & WS_TABSTOP) != 0, tabStop);
        // Whole cells: x in steps of 4, y in steps of 8 dialog units.
        EXPECT_EQ(c.x % 4, 0);
        EXPECT_EQ(c.y % 8, 0);
        EXPECT_EQ(c.cx % 4, 0);
        if (KindOf(c) != Kind::Group) {
            EXPECT_EQ(c.cy, 8);
        } else {
            EXPECT_EQ(c.cy % 8, 0);
        }
        EXPECT_LE(c.x + c.cx, t->cx);
        EXPECT_LE(c.y + c.cy, t->cy);
        // The text fits its cells (four dialog units a character) with the
        // marks drawn around it: "[x] ", "[ ... ]", "<[ ... ]>", a group's corners.
        static constexpr int kMarks[] = {0, 0, 0, 4, 4, 4, 6};
        const int length = static_cast<int>(std::string(c.text).size());
        EXPECT_LE((length + kMarks[static_cast<int>(KindOf(c))]) * 4, c.cx);
    }
    // No two controls share a cell, except a group box and what it frames.
    for (const DialogControlTemplate& a : t->controls) {
        for (const DialogControlTemplate& b : t->controls) {
            if (&a >= &b || KindOf(a) == Kind::Group || KindOf(b) == Kind::Group) {
                continue;
            }
            const bool apart =
                a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
            EXPECT_TRUE(apart) << "controls " << a.id << " and " << b.id << " overlap";
        }
    }
}

TEST(PrinterTemplates, PrinterSettingsPage) {
    const DialogTemplate* t = FindDialogTemplate(137);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->caption), "Printer Settings");
    EXPECT_EQ(t->cx, 199);
    EXPECT_EQ(t->cy, 131);
    EXPECT_TRUE((t->style & WS_CHILD) != 0);
    ExpectControls(137, {
                            {1031, Kind::Label, "Printer Port:"},
                            {1010, Kind::List, ""},
                            {1060, Kind::Label, "Printer Type:"},
                            {1011, Kind::List, ""},
                            {1061, Kind::Label, "Printer Code:", false},
                            {1012, Kind::List, "", false},
                            {1072, Kind::Group, "Transparent Mode Sequences"},
                            {1071, Kind::Label, "Lead Code 1:"},
                            {1013, Kind::Edit, ""},
                            {1073, Kind::Label, "Lead Code 2:"},
                            {1078, Kind::Edit, ""},
                            {1074, Kind::Label, "End Code 1:"},
                            {1076, Kind::Edit, ""},
                            {1075, Kind::Label, "End Code 2:"},
                            {1077, Kind::Edit, ""},
                            {1009, Kind::Check, "Form Feed After LocalCopy"},
                            {1092, Kind::Button, "Default", false},
                            {1099, Kind::Button, "Advanced"},
                            {1104, Kind::Button, "Port Setting", false},
                        });
}

// The printer type list shows every printer type it offers whole, beside its
// drop-down mark (two cells).
TEST(PrinterTemplates, PrinterTypeListShowsTheLongestTypeWhole) {
    const DialogTemplate* t = FindDialogTemplate(137);
    ASSERT_NE(t, nullptr);
    const auto list = std::find_if(t->controls.begin(), t->controls.end(),
                                   [](const DialogControlTemplate& c) { return c.id == 1011; });
    ASSERT_NE(list, t->controls.end());
    // The types a wizard run offers: the entry point clears the double-byte languages.
    const DWORD dbcs = std::exchange(g_bDbcsCatalogs, 0);
    const CStringArray types =
        ReadCatalogSection(GetModuleDirectory() + kCatalogDatabase, "PRINT", FALSE);
    g_bDbcsCatalogs = dbcs;
    ASSERT_FALSE(types.empty());
    for (const CString& type : types) {
        const CString name = type.substr(type.find(',') + 1);
        EXPECT_LE((static_cast<int>(DecodeUtf8(name).size()) + 2) * 4, list->cx) << name;
    }
}

TEST(PrinterTemplates, ComPortDialog) {
    const DialogTemplate* t = FindDialogTemplate(150);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->caption), "Com Port Setting");
    EXPECT_EQ(t->cx, 151);
    EXPECT_EQ(t->cy, 125);
    const DWORD popup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(t->style & popup, popup);
    ExpectControls(150, {
                            {1001, Kind::Label, "Baud Rate"},
                            {1057, Kind::List, ""},
                            {1002, Kind::Label, "Parity"},
                            {1058, Kind::List, ""},
                            {1003, Kind::Label, "Data Bits"},
                            {1056, Kind::List, ""},
                            {1004, Kind::Label, "Stop Bits"},
                            {1019, Kind::List, ""},
                            {1005, Kind::Label, "Flow Control"},
                            {1059, Kind::List, ""},
                            {1006, Kind::Group, ""},
                            {IDOK, Kind::DefButton, "OK"},
                            {IDCANCEL, Kind::Button, "Cancel"},
                        });
}

TEST(PrinterTemplates, PrinterCommandModifiedIsAmongTheResources) {
    const DialogTemplate* t = FindDialogTemplate(147);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->caption), "Printer command modified");
    ExpectControls(147, {{IDOK, Kind::DefButton, "OK"}, {IDCANCEL, Kind::Button, "Cancel"}});
}

} // namespace
