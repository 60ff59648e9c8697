// The connection wizard's page order: Next and Back by session kind, from every page.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/PageSequence.h"

namespace {
constexpr int CI = kPageConnectionInfo;
constexpr int CT = kPageConnectionType;
constexpr int HS = kPageHostSettings;
constexpr int HPT = kPageHostPrintTransform;
constexpr int SS = kPageSerialSettings;
constexpr int KS = kPageKeyboardSettings;
constexpr int PS = kPagePrinterSettings;
constexpr int LPD = kPageLpdSettings;
constexpr int __ = -1; // no page: the button does nothing

struct KindRow {
    std::vector<int> kinds;
    bool hostPrintTransform;
    int next[8]; // from page 0..7
    int back[8];
};

// Every cell of both tables, for each group of session kinds, with and without
// host print transform. Kinds outside 1..6 follow the display sessions.
const KindRow kRows[] = {
    {{3, 4}, false, {HS, __, PS, PS, __, __, __, __}, {__, __, CI, HS, __, __, HS, __}},
    {{3, 4}, true, {HS, __, HPT, PS, __, __, __, __}, {__, __, CI, HS, __, __, HPT, __}},
    {{5}, false, {KS, HS, PS, __, __, CT, __, __}, {__, KS, CT, __, __, CI, HS, __}},
    {{5}, true, {KS, HS, PS, __, __, CT, __, __}, {__, KS, CT, __, __, CI, HS, __}},
    {{6}, false, {KS, SS, __, __, PS, CT, __, __}, {__, KS, __, __, CT, CI, SS, __}},
    {{6}, true, {KS, SS, __, __, PS, CT, __, __}, {__, KS, __, __, CT, CI, SS, __}},
    {{1, 2, 0, 7, -1}, false, {KS, __, PS, __, __, HS, LPD, __}, {__, __, KS, __, __, CI, HS, PS}},
    {{1, 2, 0, 7, -1}, true, {KS, __, PS, __, __, HS, LPD, __}, {__, __, KS, __, __, CI, HS, PS}},
};

int OrNone(std::optional<int> page) {
    return page.value_or(__);
}

TEST(WizardSequence, EveryCellOfNextAndBack) {
    for (const KindRow& row : kRows) {
        for (const int kind : row.kinds) {
            for (int from = 0; from < kWizardPageCount; ++from) {
                SCOPED_TRACE("kind " + std::to_string(kind) + " from " + std::to_string(from) +
                             (row.hostPrintTransform ? " with" : " without") + " transform");
                EXPECT_EQ(OrNone(NextWizardPage(kind, from, row.hostPrintTransform)),
                          row.next[from]);
                EXPECT_EQ(OrNone(PreviousWizardPage(kind, from, row.hostPrintTransform)),
                          row.back[from]);
            }
        }
    }
}

// Walking Next from the first page gives the session's page sequence, and Back
// from each page returns to the page Next came from.
TEST(WizardSequence, NextWalksTheSequenceAndBackRetracesIt) {
    struct Walk {
        int kind;
        bool hostPrintTransform;
        std::vector<int> pages;
    };
    const Walk walks[] = {
        {1, false, {CI, KS, HS, PS, LPD}}, {2, true, {CI, KS, HS, PS, LPD}},
        {3, false, {CI, HS, PS}},          {3, true, {CI, HS, HPT, PS}},
        {4, true, {CI, HS, HPT, PS}},      {5, false, {CI, KS, CT, HS, PS}},
        {6, false, {CI, KS, CT, SS, PS}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE("kind " + std::to_string(walk.kind));
        std::vector<int> visited = {CI};
        for (auto page = NextWizardPage(walk.kind, CI, walk.hostPrintTransform); page;
             page = NextWizardPage(walk.kind, *page, walk.hostPrintTransform)) {
            ASSERT_LT(visited.size(), 9u) << "Next runs in a circle";
            visited.push_back(*page);
        }
        EXPECT_EQ(visited, walk.pages);
        for (std::size_t i = 1; i < visited.size(); ++i) {
            EXPECT_EQ(OrNone(PreviousWizardPage(walk.kind, visited[i], walk.hostPrintTransform)),
                      visited[i - 1]);
        }
    }
}

TEST(WizardSequence, PagesOutsideTheListHaveNoStep) {
    for (const int from : {-1, int{kWizardPageCount}, 1000}) {
        EXPECT_FALSE(NextWizardPage(1, from, false));
        EXPECT_FALSE(PreviousWizardPage(3, from, true));
    }
}
} // namespace
