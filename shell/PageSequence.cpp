/*
 * Finds the page before or after the current one in two constant tables, one for each direction.
 * The session kind picks a row, the current page a cell, and the host print transform flag one of
 * the cell's two targets. The lookup keeps no state, so the caller passes all three on each call.
 * The tables mirror each other and have to change together, or Back would no longer retrace Next.
 */
#include "shell/PageSequence.h"

#include <array>

namespace {
constexpr int kNone = -1;

// One cell of a sequencing table: the target page, and the one taken instead
// when host print transform is set.
struct Step {
    int page = kNone;
    int withTransform = kNone;
};
constexpr Step To(int page) {
    return {page, page};
}
// Takes the transform target first, while Step stores it second.
constexpr Step ToTransformOr(int withTransform, int without) {
    return {without, withTransform};
}
constexpr Step kNoPage = {};

// One row a session-kind group; its cells are indexed by the current page.
using Row = std::array<Step, kWizardPageCount>;

// Rows by session-kind group: printer (3, 4), ASCII over TCP/IP (5), ASCII over
// a serial line (6), display (1, 2 and anything else).
enum Group { kPrinter, kAsciiTcp, kAsciiSerial, kDisplay, kGroupCount };

// Kind 5 walks pages 0, 5, 1, 2, 6; kind 6 walks 0, 5, 1, 4, 6; a display walks 0, 5, 2, 6, 7. A
// printer walks 0, 2, 6, or 0, 2, 3, 6 with the flag set.
constexpr std::array<Row, kGroupCount> kNextTable = {{
    {To(kPageHostSettings), kNoPage, ToTransformOr(kPageHostPrintTransform, kPagePrinterSettings),
     To(kPagePrinterSettings), kNoPage, kNoPage, kNoPage, kNoPage},
    {To(kPageKeyboardSettings), To(kPageHostSettings), To(kPagePrinterSettings), kNoPage, kNoPage,
     To(kPageConnectionType), kNoPage, kNoPage},
    {To(kPageKeyboardSettings), To(kPageSerialSettings), kNoPage, kNoPage, To(kPagePrinterSettings),
     To(kPageConnectionType), kNoPage, kNoPage},
    {To(kPageKeyboardSettings), kNoPage, To(kPagePrinterSettings), kNoPage, kNoPage,
     To(kPageHostSettings), To(kPageLpdSettings), kNoPage},
}};

// From page 6 a printer goes back to 3 with the flag set and to 2 without it.
constexpr std::array<Row, kGroupCount> kBackTable = {{
    {kNoPage, kNoPage, To(kPageConnectionInfo), To(kPageHostSettings), kNoPage, kNoPage,
     ToTransformOr(kPageHostPrintTransform, kPageHostSettings), kNoPage},
    {kNoPage, To(kPageKeyboardSettings), To(kPageConnectionType), kNoPage, kNoPage,
     To(kPageConnectionInfo), To(kPageHostSettings), kNoPage},
    {kNoPage, To(kPageKeyboardSettings), kNoPage, kNoPage, To(kPageConnectionType),
     To(kPageConnectionInfo), To(kPageSerialSettings), kNoPage},
    {kNoPage, kNoPage, To(kPageKeyboardSettings), kNoPage, kNoPage, To(kPageConnectionInfo),
     To(kPageHostSettings), To(kPagePrinterSettings)},
}};

Group GroupOf(int sessionKind) {
    switch (sessionKind) {
    case 3:
    case 4:
        return kPrinter;
    case 5:
        return kAsciiTcp;
    case 6:
        return kAsciiSerial;
    default:
        return kDisplay;
    }
}

std::optional<int> LookUp(const std::array<Row, kGroupCount>& table, int sessionKind, int fromPage,
                          bool hostPrintTransform) {
    // Tested before the cast below, which would turn a negative page into a huge index.
    if (fromPage < 0 || fromPage >= kWizardPageCount) {
        return std::nullopt;
    }
    const Step& step = table[GroupOf(sessionKind)][static_cast<std::size_t>(fromPage)];
    const int page = hostPrintTransform ? step.withTransform : step.page;
    if (page == kNone) {
        return std::nullopt;
    }
    return page;
}
} // namespace

std::optional<int> NextWizardPage(int sessionKind, int fromPage, bool hostPrintTransform) {
    return LookUp(kNextTable, sessionKind, fromPage, hostPrintTransform);
}

std::optional<int> PreviousWizardPage(int sessionKind, int fromPage, bool hostPrintTransform) {
    return LookUp(kBackTable, sessionKind, fromPage, hostPrintTransform);
}
